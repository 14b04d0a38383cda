// The page client in browser mode (no host): runtime files come from the web
// server, are kept in IndexedDB, and images get object URLs the page can show.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { withPage } from './support/browser.mjs';
import { startHarnessEnvironment } from './support/harness.mjs';

let env;
let server;
let browser;
before(async () => {
  env = await startHarnessEnvironment();
  ({ server, browser } = env);
});
after(() => env?.close());

const shopRequests = () => server.requests.filter((path) => path.startsWith('/shop/'));

test('outside the host every command fails in the page', async () => {
  await withPage(browser, async (page) => {
    await page.goto(`${server.origin}/harness/?config=shop`);
    const outcome = await page.evaluate(async () => {
      const c = window.__client;
      const settle = (promise) => promise.then((value) => ({ value }), (error) => ({ error: error.message }));
      return {
        available: c.page.store === 'host',
        unregistered: await settle(c.invokeHostCommand(c.page, 'embedded_config_overlay')),
        registered: await settle(c.runHostAction(c.page, 'addTodo', {})),
        activeId: await c.readHostActiveConfigId(c.page),
      };
    });
    assert.deepEqual(outcome, {
      available: false,
      unregistered: { error: 'Runtime command "embedded_config_overlay" is not registered.' },
      registered: { error: 'Runtime command "run_app_action" is only available inside the host runtime.' },
      activeId: null,
    });
  });
});

test('a fetched file is kept in IndexedDB and read from there on the next start', async () => {
  await withPage(browser, async (page) => {
    const url = `${server.origin}/harness/?config=shop`;
    await page.goto(url);
    const load = () => page.evaluate(() => window.__client.loadRuntimeJson(window.__client.page, { relativePath: 'data/customers.data.json', resourceType: 'data' }));
    const before = shopRequests().length;
    assert.deepEqual(await load(), [{ id: 1, name: 'Ada' }, { id: 2, name: 'Grace' }]);
    assert.deepEqual(shopRequests().slice(before), ['/shop/data/customers.data.json']);

    await page.reload();
    assert.deepEqual(await load(), [{ id: 1, name: 'Ada' }, { id: 2, name: 'Grace' }]);
    assert.equal(shopRequests().length, before + 1, 'no second request');

    // The reset empties the store, so the file is fetched again.
    await page.evaluate(() => window.__client.resetAllCaches(window.__client.page));
    await load();
    assert.equal(shopRequests().length, before + 2);
  });
});

test('asset object URLs carry their type, so SVG images show; undecodable images still complete', async () => {
  await withPage(browser, async (page) => {
    await page.goto(`${server.origin}/harness/?config=shop`);
    const result = await page.evaluate(async () => {
      const c = window.__client;
      const fallback = c.resolveAssetUrl(c.page, 'logo.svg');
      const url = await c.loadAssetUrl(c.page, 'logo.svg');
      const image = new Image();
      image.src = url;
      await image.decode();
      const broken = await c.loadAssetUrl(c.page, 'broken.png');
      // The failure names the address asked for; the port is the test server's own.
      const missing = await c.loadAssetUrl(c.page, 'none.png').then(() => 'loaded', (error) => error.message.replace(location.origin, '<origin>'));
      return { fallback, blob: url.startsWith('blob:'), resolved: c.resolveAssetUrl(c.page, 'logo.svg') === url, width: image.naturalWidth, broken: broken.startsWith('blob:'), missing };
    });
    assert.deepEqual(result, {
      fallback: '/shop/assets/logo.svg',
      blob: true,
      resolved: true,
      width: 40,
      broken: true,
      missing: "asset 'none.png' not found (GET <origin>/shop/assets/none.png answered 404 Not Found)",
    });
  });
});
