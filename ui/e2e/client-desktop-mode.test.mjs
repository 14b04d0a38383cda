// The page client against a recording fake host (desktop mode in Chromium):
// runtime files come only from the host, every loader step is logged through
// it, and the persistent reset asks it once to clear its caches.
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { withPage } from './support/browser.mjs';
import { commandNames, hostCalls, installFakeHost, logEntries } from './support/fake-host.mjs';
import { startHarnessEnvironment } from './support/harness.mjs';
import { fixturesDir } from './support/paths.mjs';

let env;
let server;
let browser;
before(async () => {
  // The fixture is also on the web server: the page must not fetch it from there.
  env = await startHarnessEnvironment();
  ({ server, browser } = env);
});
after(() => env?.close());

async function openHarness(page, options) {
  await installFakeHost(page, { dir: join(fixturesDir, 'shop'), activeConfigId: 'shop', ...options });
  await page.goto(`${server.origin}/harness/?config=shop`);
}

test('a screen load is one logged host read, then a silent memory hit', async () => {
  await withPage(browser, async (page) => {
    await openHarness(page);
    const screens = await page.evaluate(async () => {
      const c = window.__client;
      const prepare = (screen, file) => ({ ...screen, _filename: file });
      const [a, b] = await Promise.all([c.loadScreenFileCached(c.page, 'home.screen.json', prepare), c.loadScreenFileCached(c.page, 'home.screen.json', prepare)]);
      const again = await c.loadScreenFileCached(c.page, 'home.screen.json', prepare);
      return { same: a === b && b === again, id: a.id, byId: c.getCachedScreenById(c.page, 'home') === a };
    });
    assert.deepEqual(screens, { same: true, id: 'home', byId: true });

    const calls = await hostCalls(page);
    assert.deepEqual(
      calls.map((call) => [call.command, call.args?.actionId ?? call.args?.relativePath]),
      [
        ['run_app_action', 'log'],
        ['read_runtime_config_text', 'screens/home.screen.json'],
        ['run_app_action', 'log'],
      ],
    );
    assert.deepEqual(calls[1].args, { configId: 'shop', relativePath: 'screens/home.screen.json' });
    const [started, completed] = logEntries(calls);
    assert.equal(started.event, 'ActionStarted');
    assert.equal(completed.event, 'ActionCompleted');
    assert.equal(started.correlationId, completed.correlationId);
    assert.match(started.correlationId, /^load\d{3}$/);
    const size = statSync(join(fixturesDir, 'shop/screens/home.screen.json')).size;
    assert.deepEqual(JSON.parse(completed.resultJson), { status: 'loaded', source: 'app-data', sizeBytes: size });
    assert.deepEqual(server.requests.filter((path) => path.startsWith('/shop/')), []);
  });
});

test('a file the host lacks is missing without a page fetch; binary files come as object URLs', async () => {
  await withPage(browser, async (page) => {
    await openHarness(page);
    const result = await page.evaluate(async () => {
      const c = window.__client;
      const data = await c.loadRuntimeJson(c.page, { relativePath: 'data/absent.data.json', resourceType: 'data' });
      const logo = await c.loadAssetUrl(c.page, 'logo.svg');
      return { data, logo: logo.startsWith('blob:') };
    });
    assert.deepEqual(result, { data: null, logo: true });
    assert.deepEqual(commandNames(await hostCalls(page)), ['read_runtime_config_text', 'read_runtime_config_binary']);
    assert.deepEqual(server.requests.filter((path) => path.startsWith('/shop/')), []);
  });
});

test('resetting all caches asks the host exactly once to clear its caches', async () => {
  await withPage(browser, async (page) => {
    await openHarness(page);
    await page.evaluate(async () => {
      await window.__client.loadRuntimeJson(window.__client.page, { relativePath: 'data/customers.data.json' });
      window.__fakeHost.calls.length = 0;
      await window.__client.resetAllCaches(window.__client.page);
    });
    const calls = await hostCalls(page);
    assert.deepEqual(calls, [{ command: 'clear_runtime_config_cache', args: { configId: 'shop' } }]);
  });
});
