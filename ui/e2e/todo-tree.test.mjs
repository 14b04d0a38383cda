// TodoApp and TreeView in Chromium on the widget page: the to-do widget on
// preview data and through the browser to-do store (kept across a reload),
// and the tree's expansion, padding and navigation.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, withPage } from './support/browser.mjs';
import { startStaticServer } from './support/static-server.mjs';
import { buildWidgetPage } from './support/widget-page.mjs';

let server;
let browser;
before(async () => {
  server = await startStaticServer({ root: await buildWidgetPage() });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const todoConfig = {
  app: { name: 'Todos' },
  routes: [{ path: '/', screenId: 'home' }],
  screens: ['home.screen.json', 'config-error.screen.json', 'resource-error.screen.json'],
  actions: ['addTodo', 'updateTodoText', 'toggleTodoDone', 'deleteTodo'].map((id) => ({ id, kind: 'runtime' })),
  data: { resources: [{ id: 'todos', provider: 'runtime' }] },
};

async function open(page, name, props = {}, config) {
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => window.__widgets !== undefined);
  await page.evaluate(([n, p, c]) => window.__widgets.mount(n, p, c), [name, props, config]);
}

const itemTexts = (page) => page.$$eval('section input:not([type])', (inputs) => inputs.slice(1).map((input) => input.value));

test('the to-do widget shows its preview without a configuration', async () => {
  await withPage(browser, async (page) => {
    await open(page, 'TodoApp');
    assert.equal(await page.textContent('h2'), 'Meine Firma');
    assert.match(await page.textContent('section'), /Demo-App/);
    assert.equal((await itemTexts(page)).length, 5);
    assert.deepEqual(page.errors, []);
  });
});

test('the to-do widget adds, keeps across a reload, ticks, refuses an empty text and deletes through the browser store', async () => {
  await withPage(browser, async (page) => {
    await open(page, 'TodoApp', {}, todoConfig);
    await page.waitForFunction(() => document.body.textContent.includes('Noch keine Eintraege vorhanden.'));
    await page.fill('section input >> nth=0', 'Milk');
    await page.click('button:has-text("Hinzufuegen")');
    await page.waitForFunction(() => [...document.querySelectorAll('section input:not([type])')].some((i, n) => n > 0 && i.value === 'Milk'));

    await open(page, 'TodoApp', {}, todoConfig);
    await page.waitForFunction(() => [...document.querySelectorAll('section input:not([type])')].some((i, n) => n > 0 && i.value === 'Milk'));
    await page.click('section input[type=checkbox]');
    await page.waitForFunction(() => document.querySelectorAll('section input:not([type])')[1].className.includes('line-through'));

    await page.fill('section input:not([type]) >> nth=1', '');
    await page.click('h2');
    await page.waitForSelector('text=Text darf nicht leer sein.');
    assert.deepEqual(await itemTexts(page), ['Milk']);

    await page.click('button:has-text("Loeschen")');
    await page.waitForFunction(() => document.body.textContent.includes('Noch keine Eintraege vorhanden.'));
    assert.deepEqual(page.errors, []);
  });
});

test('the tree expands a flat parent, pads its child and navigates from a leaf', async () => {
  await withPage(browser, async (page) => {
    const items = [
      { id: 1, label: 'Parent' },
      { id: 2, label: 'Child', parentId: 1, route: '/child' },
      { id: 3, label: 'Three', parentId: 99 },
      { id: 'a', label: 'Loop A', parentId: 'b' },
      { id: 'b', label: 'Loop B', parentId: 'a' },
    ];
    await open(page, 'TreeView', { items, parentIdField: 'parentId', onNavigate: null });
    const row = (label) => `[role=treeitem]:has-text("${label}")`;
    assert.equal(await page.getAttribute(row('Parent'), 'data-expanded'), 'false');
    assert.equal(await page.$$eval('[role=treeitem]', (rows) => rows.length), 4);
    await page.click(row('Parent'));
    assert.equal(await page.getAttribute(row('Parent'), 'data-expanded'), 'true');
    assert.equal(await page.getAttribute(row('Child'), 'style'), 'padding-left: 1.625rem;');
    await page.click(row('Child'));
    const selected = await page.evaluate(() => window.__widgets.events.filter(([name]) => name === 'valueChange').map(([, value]) => value));
    assert.equal(selected.at(0), '1');
    assert.equal(selected.at(-1), '2');
    assert.deepEqual(page.errors, []);
  });
});
