// The screen renderer in Chromium: screens from fixture configurations drawn
// on the render page; data never becomes script; bindings, inclusion and
// previews behave as on the desktop host.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, withPage } from './support/browser.mjs';
import { buildRenderPage } from './support/render-page.mjs';
import { startStaticServer } from './support/static-server.mjs';
import { dailyRows } from './render-page/chart-screens.mjs';
import { previewGrid } from './render-page/grid-screens.mjs';
import { basics, broken, child, picker, previews, screens } from './render-page/screens.mjs';
import { boundTree, overlays, repeatFlood } from './render-page/widget-state-screens.mjs';

let server;
let browser;
before(async () => {
  server = await startStaticServer({ root: (await buildRenderPage()).dir });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function open(page, screen, options = {}) {
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => window.__render !== undefined);
  await page.evaluate(([s, o]) => window.__render.mount(s, o), [screen, options]);
}

const text = (page, selector) => page.textContent(selector);

test('visibility, escapes, classes, repeats, an echoing input, a button event, the theme, and data that stays data', async () => {
  await withPage(browser, async (page) => {
    await open(page, basics);
    assert.equal(await text(page, '#shown'), 'shown');
    assert.equal(await page.$('#hidden'), null);
    assert.equal(await page.getAttribute('#price', 'title'), '$5');
    assert.equal(await page.getAttribute('#price', 'class'), 'a b');
    assert.equal(await text(page, '#price'), '$$5');
    assert.deepEqual(await page.$$eval('.row', (rows) => rows.map((row) => row.textContent)), ['0:a', '1:b', '2:c']);
    assert.equal(await page.$$eval('.none', (rows) => rows.length), 0);

    await page.type('#in', 'hello');
    await page.waitForFunction(() => document.querySelector('#echo').textContent === 'hello');
    assert.equal(await page.inputValue('#in'), 'hello');
    await page.click('#go');
    await page.waitForFunction(() => document.querySelector('#clicked').textContent === '[object Object]|');
    const html = await page.evaluate(() => ({ className: document.documentElement.className, style: document.documentElement.getAttribute('style'), lang: document.documentElement.lang }));
    assert.deepEqual(html, { className: 'dark', style: 'color-scheme: dark;', lang: 'de' });

    await page.click('#evil');
    await page.click('#link');
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    assert.equal(await page.getAttribute('#evil', 'onclick'), null);
    assert.equal(await page.$('#injected'), null);
    assert.equal(await page.getAttribute('#link', 'href'), null);
    assert.equal(await text(page, '#link'), '<img src=x onerror="window.__pwned=1">');
    assert.deepEqual(page.errors, []);
  });
});

test('global over state, an included screen, bindings both ways, a failed include, recursion and the title', async () => {
  await withPage(browser, async (page) => {
    const logs = [];
    page.on('console', (message) => message.type() === 'error' && logs.push(message.text()));
    await open(page, screens, { cached: { child, picker, A: screens } });
    await page.waitForFunction(() => document.body.textContent.includes('Screen "nope" was not found.'));
    assert.deepEqual(await page.$$eval('.count', (nodes) => nodes.map((node) => node.textContent)), ['1', '1']);
    assert.deepEqual(await page.$$eval('h2', (nodes) => nodes.map((node) => node.textContent)), ['Child title']);
    assert.equal(await text(page, '#parent-sel'), 'start|first');
    assert.equal(await text(page, '#child-sel'), 'start');
    await page.click('#child-bump');
    await page.waitForFunction(() => document.querySelector('#parent-sel').textContent === 'from child|first');
    await page.click('#parent-bump');
    await page.waitForFunction(() => document.querySelector('#child-sel').textContent === 'from parent');
    assert.ok((await page.textContent('body')).includes('Recursive screen include "A".'));
    const errors = await page.evaluate(() => window.__render.events.filter((event) => event.name === 'orvex:resource-load-error').map((event) => [event.detail.kind, event.detail.resource]));
    assert.deepEqual(errors, [['screen', 'nope']]);
    assert.ok(logs.includes('Screen binding "bad" needs a "state" target for output.'));
    assert.deepEqual(page.errors, []);
  });
});

test('previews show their three results; a broken layout renders nothing and raises a layout error', async () => {
  await withPage(browser, async (page) => {
    await open(page, previews);
    assert.equal(await text(page, '.preview-blank'), 'No screen content selected.');
    assert.match(await text(page, '.preview-broken'), /^Screen preview cannot be rendered: .+/);
    assert.equal(await text(page, '.preview-node'), 'hi');
    await page.evaluate((s) => window.__render.mount(s), broken);
    assert.equal(await text(page, '#render-root'), '');
    const last = await page.evaluate(() => window.__render.events.filter((event) => event.name === 'orvex:resource-load-error').at(-1).detail);
    assert.equal(last.kind, 'layout');
    assert.equal(last.resource, 'broken');
    assert.deepEqual(page.errors, []);
  });
});

test('charts, grids, included screens and runtime nodes time their first paint; form parts get their form element\'s form state', async () => {
  const timed = {
    id: 'timed',
    global: { count: 3, rows: dailyRows('2020-01-01', 7) },
    layout: {
      type: 'div',
      children: [
        { type: 'Chart', title: 'Visits', data: '${rows}', series: [{ key: 'desktop', label: 'Desktop' }] },
        previewGrid(),
        { type: 'screen', screenId: 'child' },
        { type: 'ScreenPreview', source: '{"type":"p","child":"previewed"}' },
        { type: 'Card.Root', children: [{ type: 'p', child: 'not timed' }] },
        {
          type: 'form',
          id: 'signup',
          children: [{ type: 'Form.Field', name: 'email', children: [{ type: 'Form.Label', child: 'Email' }] }],
        },
      ],
    },
  };
  await withPage(browser, async (page) => {
    await open(page, timed, { cached: { child } });
    const partial = () =>
      page.evaluate(() =>
        window.__render.events.filter((event) => event.detail?.actionId === 'screen:partial').map(({ detail }) => [detail.phase, detail.params]),
      );
    await page.waitForFunction(() => window.__render.events.filter((event) => event.detail?.phase === 'node-frame').length >= 4);
    const events = await partial();
    const labels = ['Chart', 'DataTable', 'screen:child', 'ScreenPreview'];
    assert.deepEqual(
      events.filter(([phase]) => phase === 'node-mounted').map(([, params]) => params).sort((a, b) => a.node.localeCompare(b.node)),
      labels.map((node) => ({ node, stack: 'timed' })).sort((a, b) => a.node.localeCompare(b.node)),
    );
    const frames = events.filter(([phase]) => phase === 'node-frame').map(([, params]) => params);
    assert.deepEqual(frames.map(({ node }) => node).sort(), [...labels].sort());
    for (const frame of frames) {
      assert.equal(frame.stack, 'timed');
      assert.ok(Number.isInteger(frame.elapsedMs) && frame.elapsedMs >= 0, JSON.stringify(frame));
    }

    // The form part inside a form element draws its field (it would fail without a form state).
    assert.equal(await page.$eval('#signup [data-slot="form-item"]', (item) => item.textContent.trim()), 'Email');
    assert.deepEqual(page.errors, []);
  });
});

test('a tree whose `selected` the tree itself writes still expands the parent a click selects', async () => {
  await withPage(browser, async (page) => {
    await open(page, boundTree, { state: boundTree.state });
    await page.waitForSelector('[role=treeitem]');
    const row = (label) => page.locator('[role=treeitem]', { hasText: label }).first();
    await row('Alpha').click();
    await page.waitForFunction(() => document.querySelector('#picked').textContent === 'a');
    assert.equal(await row('Alpha').getAttribute('data-expanded'), 'true');
    await row('Alpha two').click();
    await page.waitForFunction(() => document.querySelector('#picked').textContent === 'a2');
    assert.equal(await row('Alpha').getAttribute('data-expanded'), 'true');
    await row('Alpha').click();
    await page.waitForFunction(() => document.querySelector('#picked').textContent === 'a');
    assert.equal(await row('Alpha').getAttribute('data-expanded'), 'false');
    assert.deepEqual(page.errors, []);
  });
});

test('a dialog and a popover opened from state open again after Escape, the close button or a click outside closed them', async () => {
  await withPage(browser, async (page) => {
    await page.setViewportSize({ width: 1000, height: 700 });
    await open(page, overlays, { state: overlays.state });
    const state = () => page.textContent('#overlay-state');
    const closers = {
      Escape: () => page.keyboard.press('Escape'),
      'the close button': () => page.click('[data-slot="dialog-content"] [data-dialog-close]'),
      'a click outside': () => page.mouse.click(980, 680),
    };
    for (const [how, close] of Object.entries(closers)) {
      await page.click('#open-dialog');
      await page.waitForSelector('#dialog-body', { state: 'visible' });
      await close();
      await page.waitForSelector('#dialog-body', { state: 'detached' });
      assert.equal(await state(), 'false|false', how);
      // Nothing else opens it again.
      await page.click('#other');
      await page.waitForTimeout(100);
      assert.equal(await page.$('#dialog-body'), null, how);
    }
    for (const [how, close] of Object.entries(closers)) {
      if (how === 'the close button') continue;
      await page.click('#open-popover');
      await page.waitForSelector('#popover-body', { state: 'visible' });
      await close();
      await page.waitForSelector('#popover-body', { state: 'detached' });
      assert.equal(await state(), 'false|false', how);
    }
    assert.deepEqual(page.errors, []);
  });
});

test('repeats inside repeats draw at most the screen\'s number of items, say so once, and the page keeps answering keys', async () => {
  await withPage(browser, async (page) => {
    const warnings = [];
    page.on('console', (message) => message.type() === 'warning' && warnings.push(message.text()));
    await open(page, repeatFlood(200), { state: { typed: '' } });
    assert.equal(await page.$$eval('.outer, .middle, .cell', (items) => items.length), 100_000);
    assert.equal(warnings.filter((text) => text.includes('"flood.screen"')).length, 1);
    // What a key press costs, from the key to its echo on the page (reported, not asserted).
    await page.evaluate(() => {
      const input = document.querySelector('#typing');
      const echo = document.querySelector('#typed');
      window.__answered = new Promise((resolve) => {
        let pressed = 0;
        new MutationObserver(() => resolve(performance.now() - pressed)).observe(echo, { characterData: true, childList: true, subtree: true });
        input.addEventListener('keydown', () => (pressed = performance.now()), { capture: true });
      });
      input.focus();
    });
    await page.keyboard.press('x');
    const answered = await page.evaluate(() => window.__answered);
    console.log(`# key press answered in ${Math.round(answered)} ms with 100,000 repeated items drawn`);
    assert.equal(await page.textContent('#typed'), 'x');
    assert.deepEqual(page.errors, []);
  });
});
