// Page start-up in the real desktop host: a packed application's
// configuration reaches the page through the host alone; the bare runtime
// has none and says so.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

import { automationBinary, repoDir, withSession } from './webdriver.mjs';

const shopConfig = {
  appName: 'Shop',
  app: { name: 'Shop', description: 'Orders and customers' },
  routes: [
    { path: '/', screenId: 'home', auth: 'public' },
    { path: '/orders', screenId: 'orders' },
  ],
  screens: ['home.screen.json', 'orders.screen.json', 'config-error.screen.json', 'resource-error.screen.json'],
};

// The page's configuration loader as one script, to run it again inside the
// host's page with the bridge recording what it is asked.
async function buildLoader(outDir) {
  const requireFromUi = createRequire(join(repoDir, 'ui/package.json'));
  const { build } = await import(pathToFileURL(requireFromUi.resolve('vite')).href);
  const entry = join(outDir, 'loader.ts');
  // The page object is made at the call, once the recording host is in place.
  writeFileSync(entry, `import { loadAppConfig } from '${join(repoDir, 'ui/client/config/load-app-config')}';
    import { createPageState } from '${join(repoDir, 'ui/client/page/page-state')}';
    (window as any).__loadAppConfig = () => loadAppConfig(createPageState());`);
  await build({
    configFile: false,
    logLevel: 'error',
    root: outDir,
    build: {
      outDir,
      emptyOutDir: false,
      target: 'es2022',
      lib: { entry, formats: ['iife'], name: 'configLoader', fileName: () => 'loader.js' },
      rollupOptions: { output: { inlineDynamicImports: true } },
    },
  });
  return readFileSync(join(outDir, 'loader.js'), 'utf8');
}

let work;
let packed;
let loader;
before(async () => {
  work = mkdtempSync(join(tmpdir(), 'quill-page-startup-'));
  loader = await buildLoader(work);
  const config = join(work, 'app.config.json');
  writeFileSync(config, JSON.stringify(shopConfig));
  packed = join(work, 'shop-app');
  execFileSync(join(repoDir, 'tools/pack-app'), ['--runtime', automationBinary, '--config', config, '--out', packed]);
});
after(() => {
  if (work) rmSync(work, { recursive: true, force: true });
});

const pageState = `return {
  title: document.title,
  description: document.querySelector('meta[name="description"]')?.content ?? null,
  text: document.getElementById('app').textContent.replace(/\\s+/g, ' ').trim(),
  stored: localStorage.getItem('dravelin:active-config'),
  fetches: performance.getEntriesByType('resource').filter((e) => e.initiatorType === 'fetch' || e.initiatorType === 'xmlhttprequest').map((e) => e.name),
};`;

test('a packed application: the overlay id and configuration, no fetch by the page', async () => {
  await withSession({ binary: packed, dataHome: join(work, 'data-1') }, async (session) => {
    await session.waitFor('return document.title === "Shop"', 20_000);
    // The overlay names no web server, so the route's screen file is missing.
    await session.waitFor(`return document.getElementById('app').textContent.includes("sub-screen 'home.screen' not found")`, 20_000);
    const state = await session.executeSync(pageState);
    assert.equal(state.description, 'Orders and customers');
    // The page is at /index.html with no query: only the host could name the id.
    assert.equal(state.stored, 'shop');
    assert.deepEqual(state.fetches, []);

    // Loading once more through a recording adapter in front of the real (frozen)
    // bridge: the host is asked for the id, then for the file.
    const again = await session.executeAsync(
      `const done = arguments[1];
       eval(arguments[0]);
       const bridge = window.__QUILLARON_BRIDGE__;
       const seen = [];
       window.__ORVEX_TEST_RUNTIME__ = {
         isAvailable: () => true,
         invoke: (command, args) => {
           if (!(command === 'run_app_action' && args?.actionId === 'log')) seen.push([command, args?.relativePath ?? null]);
           return bridge.invoke(command, args);
         },
       };
       window.__loadAppConfig().then((config) => done({ seen, name: config.app.name }), (e) => done({ error: String(e) }));`,
      loader,
    );
    assert.deepEqual(again, {
      seen: [['read_active_config_id', null], ['read_runtime_config_text', 'app.config.json']],
      name: 'Shop',
    });
  });
});

test('the bare runtime: the not-found message and the error title', async () => {
  await withSession({ dataHome: join(work, 'data-2') }, async (session) => {
    await session.waitFor('return document.title === "Dravelin - Error"', 20_000);
    const state = await session.executeSync(pageState);
    assert.equal(state.text, 'Bundled application configuration not found for "".');
    assert.equal(state.description, null);
    assert.equal(state.stored, null);
    assert.deepEqual(state.fetches, []);
    // The bridge module is fetched beside the entry script, not after it.
    assert.match(
      await session.executeSync(`return document.querySelector('link[rel="modulepreload"]')?.getAttribute('href') ?? ''`),
      /^\.\/assets\/desktop-bridge-[\w-]+\.js$/,
    );
  });
});
