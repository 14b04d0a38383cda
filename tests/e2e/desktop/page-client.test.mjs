// The page's client modules inside the real desktop host: they are built as
// one script (ui/e2e/harness) and loaded into the host's own page, where the
// bridge is real. The packed application names a loopback web server from
// which the host fetches runtime files; the page itself never fetches them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { buildHarness } from '../../../ui/e2e/support/harness.mjs';
import { startStaticServer } from '../../../ui/e2e/support/static-server.mjs';
import { automationBinary, repoDir, withSession } from './webdriver.mjs';

const fixtureDir = join(repoDir, 'ui/e2e/fixtures/shop');
const appDir = 'com.quillaron.runtime.config-neutral';

let work;
let server;
let packed;
let harness;
before(async () => {
  harness = await buildHarness();
  work = mkdtempSync(join(tmpdir(), 'quill-page-client-'));
  server = await startStaticServer({ root: fixtureDir });
  const config = join(work, 'app.config.json');
  writeFileSync(config, JSON.stringify({ appName: 'shop', app: { name: 'Shop' }, webserver: { baseUrl: server.origin } }));
  packed = join(work, 'shop-app');
  execFileSync(join(repoDir, 'tools/pack-app'), ['--runtime', automationBinary, '--config', config, '--out', packed]);
});
after(async () => {
  await server?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

// Runs an async function body in the page with the client modules as `c`;
// answers { ok, value } or { ok: false, error }.
const run = (session, body) =>
  session.executeAsync(
    `const done = arguments[0];
     (async (c) => { ${body} })(window.__client).then(
       (value) => done({ ok: true, value: value === undefined ? null : value }),
       (error) => done({ ok: false, error: typeof error === 'string' ? error : String(error && error.message) }));`,
  );

async function withClient(dataHome, fn) {
  await withSession({ binary: packed, dataHome }, async (session) => {
    await session.waitFor('return !!window.__QUILLARON_BRIDGE__ && document.readyState === "complete"');
    await session.executeSync(`${harness.source}\nreturn typeof window.__client;`);
    await fn(session);
  });
}

test('runtime files reach the page through the host, which fetches and caches them', async () => {
  const dataHome = join(work, 'data-1');
  await withClient(dataHome, async (session) => {
    const fileRequests = () => server.requests.filter((path) => path !== '/favicon.ico');
    const cached = join(dataHome, appDir, 'runtime-resource-cache/data/customers.data.json');

    const first = await run(session, `
      const id = await c.readHostActiveConfigId(c.page);
      c.page.activateConfig(id);
      const data = await c.loadRuntimeJson(c.page, { relativePath: 'data/customers.data.json', resourceType: 'data' });
      const again = await c.loadRuntimeJson(c.page, { relativePath: 'data/customers.data.json', resourceType: 'data' });
      return { id, available: c.page.store === 'host', data, same: data === again };`);
    assert.deepEqual(first, {
      ok: true,
      value: { id: 'shop', available: true, data: [{ id: 1, name: 'Ada' }, { id: 2, name: 'Grace' }], same: true },
    });
    // The root also asks for the configuration error screen; only the data file counts here.
    assert.deepEqual(fileRequests().filter((path) => path.startsWith('/data/')), ['/data/customers.data.json'], 'the host fetched it once');
    assert.ok(existsSync(cached));

    // After the memory reset the host answers from its cache.
    const reread = await run(session, `
      c.resetRuntimeMemoryCache(c.page);
      return c.loadRuntimeJson(c.page, { relativePath: 'data/customers.data.json' });`);
    assert.equal(reread.value.length, 2);
    assert.equal(fileRequests().filter((path) => path.startsWith('/data/')).length, 1);

    // The persistent reset makes the host drop its cache: the next load fetches again.
    const cleared = await run(session, `
      const ok = await c.clearPersistentCache(c.page);
      c.resetRuntimeMemoryCache(c.page);
      await c.loadRuntimeJson(c.page, { relativePath: 'data/customers.data.json' });
      return ok;`);
    assert.deepEqual(cleared, { ok: true, value: true });
    assert.equal(fileRequests().filter((path) => path.startsWith('/data/')).length, 2);

    assert.deepEqual(await run(session, `return c.invokeHostCommand(c.page, 'embedded_config_overlay');`), {
      ok: false,
      error: 'Runtime command "embedded_config_overlay" is not registered.',
    });
  });
});

test('an SVG asset from the host shows in the web view, and logged steps are acknowledged', async () => {
  await withClient(join(work, 'data-2'), async (session) => {
    const result = await run(session, `
      c.page.activateConfig(await c.readHostActiveConfigId(c.page));
      const url = await c.loadAssetUrl(c.page, 'logo.svg');
      const image = new Image();
      image.src = url;
      await image.decode();
      const logged = await c.withLoadLogging(c.page, 'sys:load', { password: 'x' }, async () => 7);
      const missing = await c.loadDataFile(c.page, 'none.data.json').then(() => 'loaded', (e) => e.message);
      return { blob: url.startsWith('blob:'), width: image.naturalWidth, logged, missing };`);
    assert.deepEqual(result, { ok: true, value: { blob: true, width: 40, logged: 7, missing: "data 'none.data.json' not found" } });
  });
});
