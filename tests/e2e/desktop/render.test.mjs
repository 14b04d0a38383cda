// The screen renderer in the real desktop host: the render page (ui/e2e/render-page)
// is loaded into the host's own page, draws a screen of rows, buttons and a
// repeat, and its clicks (real WebDriver clicks) run their screen actions,
// one of them an app action that the host runs and stores.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { buildRenderPage } from '../../../ui/e2e/support/render-page.mjs';
import { benchScreen } from '../../../ui/e2e/render-page/bench-screen.mjs';
import { basics } from '../../../ui/e2e/render-page/screens.mjs';
import { boundTree, overlays } from '../../../ui/e2e/render-page/widget-state-screens.mjs';
import { withRenderHost } from './render-host.mjs';
import { automationBinary, repoDir, withSession } from './webdriver.mjs';

const appDir = 'com.quillaron.runtime.config-neutral';

let work;
let packed;
let page;
before(async () => {
  page = await buildRenderPage();
  work = mkdtempSync(join(tmpdir(), 'quill-render-'));
  const config = join(work, 'app.config.json');
  writeFileSync(config, JSON.stringify({ appName: 'render', app: { name: 'Render' } }));
  packed = join(work, 'render-app');
  execFileSync(join(repoDir, 'tools/pack-app'), ['--runtime', automationBinary, '--config', config, '--out', packed]);
});
after(() => {
  if (work) rmSync(work, { recursive: true, force: true });
});

// The benchmark's screen, smaller, with a form of the to-do row: a pack Button
// whose click stores the typed text through the host, then says so.
function todoScreen() {
  const screen = benchScreen(12, 30);
  screen.state = { ...screen.state, draft: 'milk', saved: '' };
  screen.layout.children.push(
    {
      type: 'Button',
      id: 'save',
      events: {
        click: {
          actions: [
            { kind: 'run-action', actionId: 'addTodo', params: { text: '${draft}' } },
            { kind: 'set-state', key: 'saved', logic: 'stored' },
          ],
        },
      },
      child: 'Save',
    },
    { type: 'p', id: 'saved', child: '{{saved}}' },
    { type: 'p', id: 'form-error', child: '{{formError}}' },
  );
  return screen;
}

const todoConfig = { actions: [{ id: 'addTodo', kind: 'runtime' }], data: { resources: [{ id: 'todos', provider: 'runtime' }] } };

async function openRenderPage(session) {
  await session.waitFor('return !!window.__QUILLARON_BRIDGE__ && document.readyState === "complete"');
  await session.executeSync(`${page.source}\nreturn true;`);
}

const mount = (session, screen, config = {}) =>
  session.executeSync('const [screen, config] = arguments; window.__render.mount(screen, { state: screen.state, config }); return true;', screen, config);

const textOf = (selector) => `return document.querySelector(${JSON.stringify(selector)})?.textContent ?? null;`;

test('a screen of rows, buttons and a repeat renders in the host, and its clicks run their actions through the host', async () => {
  const dataHome = join(work, 'data');
  await withSession({ binary: packed, dataHome }, async (session) => {
    await openRenderPage(session);
    await mount(session, todoScreen(), todoConfig);

    const shape = await session.executeSync(`
      const root = document.querySelector('#render-root');
      return {
        title: root.querySelector('#bench-title').textContent,
        rows: root.querySelectorAll('button.rounded').length,
        items: [...root.querySelectorAll('p')].filter((p) => /^\\d+:item/.test(p.textContent)).map((p) => p.textContent),
        firstRow: root.querySelector('.flex.items-center').textContent,
      };`);
    assert.deepEqual(shape, {
      title: 'Orders',
      rows: 12,
      items: Array.from({ length: 30 }, (_, i) => `${i}:item ${i}`),
      firstRow: 'Orders 0count 0Add',
    });

    // An element button's set-state reaches every row that reads the key.
    await session.click(await session.findElement('button.rounded'));
    await session.waitFor(`return [...document.querySelectorAll('span.text-sm')].every((span) => span.textContent === 'count 1');`);

    // The pack Button's click: the app action runs in the host, then the next step shows its result.
    await session.click(await session.findElement('#save'));
    await session.waitFor(`return document.querySelector('#saved')?.textContent === 'stored'`);
    assert.equal(await session.executeSync(textOf('#form-error')), '');
  });
  const database = join(dataHome, appDir, 'local-data/render/app.sqlite');
  assert.equal(execFileSync('sqlite3', [database, 'select text, is_done from todos']).toString(), 'milk|0\n');
});

test('data from a screen never becomes script in the host page either', async () => {
  await withSession({ binary: packed, dataHome: join(work, 'data-safe') }, async (session) => {
    await openRenderPage(session);
    await mount(session, basics);
    await session.click(await session.findElement('#evil'));
    await session.click(await session.findElement('#link'));
    const seen = await session.executeSync(`
      const evil = document.querySelector('#evil');
      const link = document.querySelector('#link');
      return { pwned: window.__pwned ?? null, onclick: evil.getAttribute('onclick'), injected: !!document.querySelector('#injected'), href: link.getAttribute('href'), text: link.textContent };`);
    assert.deepEqual(seen, { pwned: null, onclick: null, injected: false, href: null, text: '<img src=x onerror="window.__pwned=1">' });
  });
});

// As a page script: a widget loaded on first use resolves its load only in the page's own tasks.
const mountAsPage = (session, screen) =>
  session.executeSync(
    `const script = document.createElement('script');
     script.textContent = 'window.__render.mount(' + JSON.stringify(arguments[0]) + ', { state: ' + JSON.stringify(arguments[0].state) + ' });';
     document.head.append(script);
     return true;`,
    screen,
  );
const press = (session, key) =>
  session.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: key }, { type: 'keyUp', value: key }] }] });
const clickAt = (session, x, y) =>
  session.command('POST', '/actions', {
    actions: [
      {
        type: 'pointer',
        id: 'mouse',
        parameters: { pointerType: 'mouse' },
        actions: [{ type: 'pointerMove', x, y, origin: 'viewport' }, { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
      },
    ],
  });

test('a tree whose `selected` the tree itself writes still expands the parent a click selects, in the host', async () => {
  await withRenderHost(async (session) => {
    await mountAsPage(session, boundTree);
    await session.waitFor('return document.querySelectorAll("[role=treeitem]").length === 2');
    const row = (label) => `[...document.querySelectorAll('[role=treeitem]')].find((row) => row.textContent.trim().endsWith(${JSON.stringify(label)}))`;
    const clickRow = async (label) => {
      await session.executeSync(`${row(label)}.id = 'row-target'; return true;`);
      await session.click(await session.findElement('#row-target'));
      await session.executeSync(`document.getElementById('row-target').removeAttribute('id'); return true;`);
    };
    await clickRow('Alpha');
    await session.waitFor(`return document.querySelector('#picked').textContent === 'a'`);
    assert.equal(await session.executeSync(`return ${row('Alpha')}.dataset.expanded;`), 'true');
    await clickRow('Alpha two');
    await session.waitFor(`return document.querySelector('#picked').textContent === 'a2'`);
    assert.equal(await session.executeSync(`return ${row('Alpha')}.dataset.expanded;`), 'true');
  });
});

test('a dialog and a popover opened from state open again after Escape, the close button or a click outside closed them, in the host', async () => {
  await withRenderHost(async (session) => {
    await mountAsPage(session, overlays);
    const state = () => session.executeSync(textOf('#overlay-state'));
    const open = async (button, body) => {
      await session.click(await session.findElement(button));
      await session.waitFor(`return !!document.querySelector('${body}')`);
    };
    const closers = {
      Escape: () => press(session, '\uE00C'),
      'the close button': async () => session.click(await session.findElement('[data-slot="dialog-content"] [data-dialog-close]')),
      'a click outside': () => clickAt(session, 5, 5),
    };
    for (const [how, close] of Object.entries(closers)) {
      await open('#open-dialog', '#dialog-body');
      await close();
      await session.waitFor(`return !document.querySelector('#dialog-body')`);
      assert.equal(await state(), 'false|false', how);
      await session.click(await session.findElement('#other'));
      await new Promise((resolve) => setTimeout(resolve, 150));
      assert.equal(await session.executeSync('return !!document.querySelector("#dialog-body");'), false, how);
    }
    for (const [how, close] of Object.entries(closers)) {
      if (how === 'the close button') continue;
      await open('#open-popover', '#popover-body');
      await close();
      await session.waitFor(`return !document.querySelector('#popover-body')`);
      assert.equal(await state(), 'false|false', how);
    }
  });
});
