// The data grid in Chromium: a DataTable node drawn by the screen renderer on
// the render page, paged, searched, sorted, grouped, edited without a host and
// with the page's test hook, and loaded from a loopback service in backend mode.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';

import { launchBrowser, withPage } from './support/browser.mjs';
import { hostCalls, installFakeHost, logEntries } from './support/fake-host.mjs';
import { buildRenderPage } from './support/render-page.mjs';
import { startStaticServer } from './support/static-server.mjs';
import { backendScreen, groupedScreen, previewScreen, twinScreen } from './render-page/grid-screens.mjs';

let server;
let browser;
let service;
const requests = [];
before(async () => {
  server = await startStaticServer({ root: (await buildRenderPage()).dir });
  browser = await launchBrowser();
  service = createServer((request, response) => {
    requests.push(request.url);
    const headers = { 'access-control-allow-origin': '*', 'content-type': 'application/json' };
    if (request.url.startsWith('/fail')) response.writeHead(500, headers).end('{}');
    else response.writeHead(200, headers).end(JSON.stringify([{ ID: 7, NAME: 'Server row', status: 'open' }]));
  });
  await new Promise((done) => service.listen(0, '127.0.0.1', done));
});
after(async () => {
  await browser?.close();
  await server?.close();
  await new Promise((done) => service?.close(done));
});

async function open(page, screen, config = {}) {
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => window.__render !== undefined);
  await page.evaluate(([s, c]) => window.__render.mount(s, { config: c, state: {} }), [screen, config]);
  await page.waitForSelector('tbody tr');
}

const footer = (page) => page.$$eval('.border-t span', (spans) => spans.map((s) => s.textContent.trim()).filter((t) => /row\(s\)|^Page /.test(t)));
const names = (page) => page.$$eval('tbody tr', (rows) => rows.map((r) => r.querySelectorAll('td')[1]?.textContent.trim() ?? r.textContent.trim()));
const grid = (page) => page.evaluate(() => window.__render.store.get()['grid_preview_rows']);
const button = (page, name) => page.getByRole('button', { name, exact: true });

test('preview rows page, search, sort and group; two tables of one source agree', async () => {
  await withPage(browser, async (page) => {
    await open(page, previewScreen);
    assert.deepEqual(await footer(page), ['23 row(s)', 'Page 1 of 3']);
    assert.equal(await button(page, 'Previous').isDisabled(), true);
    await button(page, 'Next').click();
    await button(page, 'Next').click();
    assert.deepEqual(await footer(page), ['23 row(s)', 'Page 3 of 3']);
    assert.equal(await button(page, 'Next').isDisabled(), true);
    await page.click('[data-slot="select-trigger"]:has-text("10")');
    // The select's code comes in a chunk of its own: its list still opens
    // beside its trigger, not at the page's corner.
    await page.waitForFunction(() => {
      const trigger = document.querySelector('[data-slot="select-trigger"][aria-expanded="true"]')?.getBoundingClientRect();
      const list = document.querySelector('[role="listbox"]')?.getBoundingClientRect();
      if (!trigger || !list || list.height === 0) return false;
      const near = Math.min(Math.abs(list.top - trigger.bottom), Math.abs(trigger.top - list.bottom)) < 24;
      return near && list.right > trigger.left && list.left < trigger.right;
    }, null, { timeout: 5000 });
    await page.getByRole('option', { name: '25' }).click();
    assert.deepEqual(await footer(page), ['23 row(s)', 'Page 1 of 1']);

    await page.getByRole('button', { name: 'Name' }).click();
    const sorted = await names(page);
    assert.ok(sorted.indexOf('item2') < sorted.indexOf('item10'), sorted.join());

    await open(page, twinScreen);
    await page.locator('input[placeholder="Search..."]').first().fill('item1');
    await page.waitForFunction(() => document.querySelectorAll('.border-t span').length > 0 && [...document.querySelectorAll('.border-t span')].filter((s) => s.textContent === '11 row(s)').length === 2);

    await open(page, groupedScreen);
    assert.ok((await names(page)).includes('(empty) (2)'));
    assert.deepEqual(page.errors, []);
  });
});

test('the widget: unsortable headers, select filter "All", a numeric select option, a ticked "JA", typed text kept as data', async () => {
  await withPage(browser, async (page) => {
    await open(page, previewScreen);
    await page.click('thead th:has-text("Id")');
    assert.equal((await grid(page)).sortKey, 'id');
    await page.click('thead [data-slot="select-trigger"]');
    await page.getByRole('option', { name: 'Open' }).click();
    assert.deepEqual((await grid(page)).filters, { status: 'open' });
    await page.click('thead [data-slot="select-trigger"]');
    await page.getByRole('option', { name: 'All' }).click();
    assert.deepEqual((await grid(page)).filters, {});

    await page.evaluate(() => {
      const store = window.__render.store;
      const state = store.get().grid_preview_rows;
      store.set({ ...store.get(), grid_preview_rows: { ...state, rows: [{ id: 99, name: 'x', active: 'JA', status: '' }, ...state.rows] } });
    });
    await page.locator('input[placeholder="Search..."]').fill('${global}');
    assert.equal((await grid(page)).searchText, '${global}');
    await page.locator('input[placeholder="Search..."]').fill('');
    await page.getByRole('button', { name: 'Edit' }).first().click();
    assert.equal(await page.locator('tbody [data-slot="checkbox"]').first().getAttribute('data-state'), 'checked');
    await page.click('tbody [data-slot="select-trigger"]');
    await page.getByRole('option', { name: 'Three' }).click();
    assert.equal((await grid(page)).draftRow.status, 3);
    assert.deepEqual(page.errors, []);
  });
});

test('editing without a host: a new row, required checks, preview save and delete', async () => {
  await withPage(browser, async (page) => {
    await open(page, previewScreen);
    await button(page, 'Create').click();
    const first = page.locator('tbody tr').first();
    assert.equal(await first.locator('input[aria-label="Name"]').inputValue(), '');
    assert.equal(await first.locator('[data-slot="checkbox"]').getAttribute('data-state'), 'unchecked');
    assert.equal((await grid(page)).draftRow.active, 'No');
    await button(page, 'Save').click();
    await page.waitForSelector('text=Name is required.');
    assert.equal(await first.locator('input[aria-label="Name"]').getAttribute('aria-invalid'), 'true');
    await first.locator('input[aria-label="Name"]').fill('Fresh');
    assert.equal(await page.locator('text=Name is required.').count(), 0);
    assert.equal(await first.locator('input[aria-label="Name"]').getAttribute('aria-invalid'), null);
    await button(page, 'Save').click();
    await page.waitForSelector('text=Preview edit only. Saving requires the host runtime.');
    assert.ok((await names(page)).includes('Fresh'));

    await button(page, 'Delete').first().click();
    await button(page, 'Abort').click();
    await button(page, 'Delete').first().click();
    await button(page, 'Delete').first().click();
    await page.waitForSelector('text=Preview delete only. Deleting requires the host runtime.');
    assert.deepEqual(await footer(page), ['23 row(s)', 'Page 1 of 3']);
    assert.deepEqual(page.errors, []);
  });
});

test('a new row is drawn first on the page in view whatever the sort, and takes its sorted place once saved', async () => {
  await withPage(browser, async (page) => {
    await open(page, previewScreen);
    await page.getByRole('button', { name: 'Name' }).click();
    await page.getByRole('button', { name: 'Name' }).click();
    await button(page, 'Next').click();
    assert.deepEqual((await names(page)).slice(0, 2), ['item13', 'item12']);

    await button(page, 'Create').click();
    const editor = page.locator('tbody tr').first().locator('input[aria-label="Name"]');
    await editor.waitFor({ timeout: 5000 });
    assert.deepEqual(await footer(page), ['24 row(s)', 'Page 2 of 3']);
    assert.equal((await names(page))[1], 'item13');
    await editor.fill('item7b');
    await button(page, 'Save').click();
    await page.waitForSelector('text=Preview edit only. Saving requires the host runtime.');
    assert.deepEqual(await names(page), ['item13', 'item12', 'item11', 'item10', 'item9', 'item8', 'item7b', 'item7', 'item6', 'item5']);
    assert.deepEqual(page.errors, []);
  });
});

test('with the test hook: the create action gets the temporary id and auth, then the grid loads again', async () => {
  await withPage(browser, async (page) => {
    await installFakeHost(page, { answers: { query_resource: [{ id: 1, name: 'Stored', status: 'open', active: true }] } });
    await open(page, previewScreen, { actions: [{ id: 'addRow', kind: 'runtime' }, { id: 'updateRow', kind: 'runtime' }, { id: 'deleteRow', kind: 'runtime' }] });
    await button(page, 'Create').click();
    await page.locator('tbody tr').first().locator('input[aria-label="Name"]').fill('New one');
    await button(page, 'Save').click();
    await page.waitForFunction(() => window.__render.store.get().grid_preview_rows.editingRowId === null);
    const calls = await hostCalls(page);
    const add = calls.find((c) => c.command === 'run_app_action' && c.args.actionId === 'addRow');
    assert.match(add.args.params.$tempId, /^new-\d+$/);
    assert.equal(add.args.params.name, 'New one');
    assert.ok('auth' in add.args.params && 'authContext' in add.args.params);
    const queries = calls.filter((c) => c.command === 'query_resource');
    assert.equal(queries.length, 2);
    assert.ok(calls.indexOf(queries[1]) > calls.indexOf(add));
    assert.ok(logEntries(calls).some((e) => e.actionId === 'screen:data-grid:save-row' && e.event === 'ActionCompleted'));
    assert.deepEqual(await names(page), ['Stored']);
  });
});

test('backend mode: parameters per keystroke and filter, a failing service, rows under other letter case', async () => {
  await withPage(browser, async (page) => {
    const config = { services: { api: { type: 'http', baseUrl: `http://127.0.0.1:${service.address().port}` } }, data: { resources: [{ id: 'rows', service: 'api', path: '/rows' }, { id: 'broken', service: 'api', path: '/fail' }] } };
    await open(page, backendScreen(), config);
    assert.deepEqual(await names(page), ['Server row']);
    await page.locator('input[placeholder="Search..."]').fill('ab');
    await page.waitForFunction(() => window.__render.store.get().grid_rows.loading === false && window.__render.store.get().grid_rows.searchText === 'ab');
    const last = new URL(requests.at(-1), 'http://x').searchParams;
    assert.deepEqual(Object.fromEntries(last), { _search: 'ab', _sortKey: 'id', _sortDirection: 'asc', _pageIndex: '0', _pageSize: '10' });
    await page.locator('input[placeholder="Filter Status"]').fill('op');
    await page.waitForFunction(() => window.__render.store.get().grid_rows.loading === false);
    assert.equal(new URL(requests.at(-1), 'http://x').searchParams.get('_filter_status'), 'op');
    await page.locator('input[placeholder="Filter Status"]').fill('');
    await page.waitForFunction(() => window.__render.store.get().grid_rows.loading === false);
    assert.equal(new URL(requests.at(-1), 'http://x').searchParams.get('_filter_status'), null);

    await open(page, backendScreen('broken'), config);
    await page.waitForSelector('text=GET /fail returned 500');
    assert.deepEqual(await names(page), ['item1', 'item2']);
    await button(page, 'Next').isDisabled();
  });
});
