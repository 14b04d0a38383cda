// Page start-up in Chromium: the configuration from a recording fake host
// (desktop mode) or from the page's own origin (browser mode), the document
// head, and the session's log entries.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser, withPage } from './support/browser.mjs';
import { commandNames, hostCalls, installFakeHost, logEntries } from './support/fake-host.mjs';
import { distDir } from './support/paths.mjs';
import { startStaticServer } from './support/static-server.mjs';

const shopConfig = {
  app: { name: 'Shop', description: 'Orders and customers' },
  routes: [{ path: '/', screenId: 'home', auth: 'public' }],
  screens: ['home.screen.json', 'config-error.screen.json', 'resource-error.screen.json'],
};

// Browser mode: each application folder holds the page (linked from ui/dist)
// beside its configuration files, as a web server would publish it.
const sites = mkdtempSync(join(tmpdir(), 'quill-startup-'));
function publish(folder, files) {
  const dir = join(sites, folder);
  mkdirSync(join(dir, 'config'), { recursive: true });
  symlinkSync(join(distDir, 'index.html'), join(dir, 'index.html'));
  symlinkSync(join(distDir, 'assets'), join(dir, 'assets'));
  for (const [path, content] of Object.entries(files)) writeFileSync(join(dir, path), content);
  return dir;
}

let server;
let browser;
before(async () => {
  const mounts = {
    '/shop/': publish('shop', {
      'app.config.json': JSON.stringify({ routes: [], screens: [] }),
      'config/app.config.json': JSON.stringify(shopConfig),
    }),
    '/crm/': publish('crm', { 'app.config.json': JSON.stringify({ ...shopConfig, app: { name: 'CRM' } }) }),
    '/sales-eu/': publish('sales-eu', { 'app.config.json': JSON.stringify({ ...shopConfig, app: { id: 'com.example.Sales_Team', name: 'Sales' } }) }),
  };
  server = await startStaticServer({ root: distDir, mounts });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(sites, { recursive: true, force: true });
});

const parsed = (entry) => ({
  ...entry,
  params: entry.paramsJson === null ? null : JSON.parse(entry.paramsJson),
  result: entry.resultJson === null ? null : JSON.parse(entry.resultJson),
});

async function sessionLog(page) {
  return logEntries(await hostCalls(page)).map(parsed).filter((e) => e.actionId.startsWith('sys:') && e.actionId !== 'sys:load');
}

/** Records the path and cache mode of every fetch the page makes. */
async function recordFetches(page) {
  await page.addInitScript(() => {
    const original = window.fetch.bind(window);
    window.__fetches = [];
    window.fetch = (input, init) => {
      window.__fetches.push([new URL(String(input), location.href).pathname, init?.cache ?? null]);
      return original(input, init);
    };
  });
}

test('desktop host with an overlay: the configuration comes from the host only', async () => {
  await withPage(browser, async (page) => {
    await installFakeHost(page, { activeConfigId: 'Shop', files: { 'app.config.json': JSON.stringify(shopConfig) } });
    await recordFetches(page);
    await page.goto(`${server.origin}/index.html`);
    await page.waitForFunction(() => document.title === 'Shop');

    const calls = await hostCalls(page);
    // The configuration first; the shell's own calls follow.
    assert.deepEqual(commandNames(calls).slice(0, 2), ['read_active_config_id', 'read_runtime_config_text']);
    assert.deepEqual(calls.find((c) => c.command === 'read_runtime_config_text').args, { configId: 'shop', relativePath: 'app.config.json' });
    assert.equal(await page.evaluate(() => localStorage.getItem('dravelin:active-config')), 'shop');
    assert.equal(await page.evaluate(() => document.querySelector('meta[name="description"]')?.content), 'Orders and customers');
    assert.deepEqual(await page.evaluate(() => window.__fetches), []);

    const log = (await sessionLog(page)).filter((e) => e.actionId === 'sys:startup');
    assert.deepEqual(log.map((e) => [e.actionId, e.event]), [['sys:startup', 'Startup'], ['sys:startup', 'StartupCompleted']]);
    assert.deepEqual(log[1].result, { status: 'ready', appName: 'Shop', routeCount: 1, screenCount: 3 });
    assert.equal(log[0].params.sessionId, '[REDACTED]');
    assert.deepEqual(page.errors, []);
  });
});

test('desktop host without an overlay: the not-found message under an error title', async () => {
  await withPage(browser, async (page) => {
    await installFakeHost(page, { activeConfigId: null });
    await page.goto(`${server.origin}/index.html`);
    await page.waitForFunction(() => document.title === 'Dravelin - Error');
    const text = await page.evaluate(() => document.getElementById('app').textContent.trim());
    assert.equal(text, 'Bundled application configuration not found for "".');
    assert.equal(await page.evaluate(() => document.querySelector('meta[name="description"]')), null);
    const log = await sessionLog(page);
    const error = log.find((e) => e.actionId === 'sys:error');
    assert.equal(error.params.source, 'config');
    assert.equal(error.error, 'Bundled application configuration not found for "".');
  });
});

test('the session log: page errors keep the page running, and one finish entry', async () => {
  await withPage(browser, async (page) => {
    const home = JSON.stringify({ id: 'home', layout: { type: 'p', child: 'Welcome to the Shop' } });
    await installFakeHost(page, { activeConfigId: 'shop', files: { 'app.config.json': JSON.stringify(shopConfig), 'screens/home.screen.json': home } });
    await page.goto(`${server.origin}/index.html`);
    await page.waitForFunction(() => document.getElementById('app').textContent.includes('Welcome to the Shop'));
    await page.evaluate(async () => {
      setTimeout(() => {
        throw new Error('boom');
      });
      Promise.reject(new Error('nobody waits'));
      await new Promise((done) => setTimeout(done, 50));
      dispatchEvent(new CustomEvent('orvex:debug-log', { detail: { actionId: 'screen:render', phase: 'done', clientMs: 4.4, params: { sessionToken: 'x' } } }));
      dispatchEvent(new Event('pagehide'));
      dispatchEvent(new Event('beforeunload'));
      await new Promise((done) => setTimeout(done, 50));
    });
    // The shell's own route timing points are left out.
    const log = (await sessionLog(page)).filter((e) => e.actionId !== 'sys:startup' && !(e.actionId === 'sys:debug' && e.params.phase !== 'done'));
    assert.deepEqual(
      log.map((e) => [e.actionId, e.level, e.params.source ?? e.params.reason ?? e.params.phase, e.error]),
      [
        ['sys:error', 'Error', 'window.error', 'boom'],
        ['sys:error', 'Error', 'window.unhandledrejection', 'nobody waits'],
        ['sys:debug', 'Debug', 'done', null],
        ['sys:finish', 'Information', 'pagehide', null],
      ],
    );
    assert.equal(log[2].params.sessionToken, '[REDACTED]');
    assert.deepEqual(log[3].result, { status: 'finished' });
    // The page still works after the thrown error.
    assert.equal(await page.evaluate(() => document.getElementById('app').textContent.includes('Shop')), true);
  });
});

async function storedKeys(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('quillaron_runtime_cache');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains('resources')) {
            db.close();
            resolve([]);
            return;
          }
          const request = db.transaction('resources').objectStore('resources').getAll();
          request.onerror = () => reject(request.error);
          request.onsuccess = () => {
            db.close();
            resolve(request.result.map((r) => [r.key, JSON.parse(r.text)]));
          };
        };
      }),
  );
}

// The configuration's write to the store is not awaited by the page: poll for it.
async function storedOnce(page, key) {
  for (let i = 0; i < 100; i++) {
    const stored = await storedKeys(page);
    if (stored.some(([k]) => k === key)) return stored;
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error(`${key} was never stored`);
}

test('browser mode: the first candidate with an app object wins, and only its records stay', async () => {
  await withPage(browser, async (page) => {
    await recordFetches(page);
    // An earlier application in the same browser leaves its configuration behind.
    await page.goto(`${server.origin}/crm/`);
    await page.waitForFunction(() => document.title === 'CRM');
    assert.deepEqual((await storedOnce(page, 'crm:app.config.json')).map(([key]) => key), ['crm:app.config.json']);

    await page.goto(`${server.origin}/shop/`);
    await page.waitForFunction(() => document.title === 'Shop');
    // The shell may already be fetching the route's screen; only the configuration search counts here.
    const candidates = (await page.evaluate(() => window.__fetches)).filter(([path]) => path.endsWith('app.config.json'));
    assert.deepEqual(candidates, [
      ['/shop/app.config.json', 'no-store'],
      ['/shop/config/app.config.json', 'no-store'],
    ]);
    assert.equal(await page.evaluate(() => localStorage.getItem('dravelin:active-config')), 'shop');
    const stored = await storedOnce(page, 'shop:app.config.json');
    assert.deepEqual(stored.map(([key]) => key), ['shop:app.config.json']);
    assert.equal(stored[0][1].webserver.baseUrl, `${server.origin}/shop`);
    assert.deepEqual(stored[0][1]._meta, { projectId: 'shop', configurationId: 'shop' });
    assert.deepEqual(page.errors, []);
  });
});

test('browser mode: an id the configuration names wins over the path', async () => {
  await withPage(browser, async (page) => {
    await page.goto(`${server.origin}/sales-eu/`);
    await page.waitForFunction(() => document.title === 'Sales');
    assert.equal(await page.evaluate(() => localStorage.getItem('dravelin:active-config')), 'sales-team');
    const stored = await storedOnce(page, 'sales-team:app.config.json');
    assert.deepEqual(stored.map(([key]) => key), ['sales-team:app.config.json']);
    assert.equal(stored[0][1].webserver.baseUrl, `${server.origin}/sales-eu`);
  });
});
