// Cost of the page's logging (run by bench/bench-page-logging; reports, never
// asserts). In desktop mode every log entry is one awaited host call, so a
// logged loader step that misses the page's memory costs three host round
// trips (start entry, the read, completion entry). Measured with the page's
// client modules (ui/e2e/harness) in the real desktop host through WebDriver,
// and in Chromium against the in-page fake host, beside an unlogged read and
// 1,000 memory hits.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchBrowser, withPage } from '../ui/e2e/support/browser.mjs';
import { installFakeHost } from '../ui/e2e/support/fake-host.mjs';
import { buildHarness } from '../ui/e2e/support/harness.mjs';
import { startStaticServer } from '../ui/e2e/support/static-server.mjs';
import { automationBinary, repoDir } from '../tests/e2e/desktop/webdriver.mjs';
import { runInHost } from './desktop-app.mjs';

const fixtureDir = join(repoDir, 'ui/e2e/fixtures/shop');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Runs in the page (as an async function body with the client as c). Times
// are taken over batches, since a page clock may be coarse.
const measureScript = `
  const path = 'data/customers.data.json';
  c.page.activateConfig('shop');
  await c.loadRuntimeJson(c.page, { relativePath: path });      // the host has the file cached from here on
  const batch = async (count, step) => {
    const begin = performance.now();
    for (let i = 0; i < count; i++) await step();
    return (performance.now() - begin) / count;
  };
  const logged = [], raw = [], hits = [];
  for (let round = 0; round < 11; round++) {
    logged.push(await batch(50, () => { c.resetRuntimeMemoryCache(c.page); return c.loadRuntimeJson(c.page, { relativePath: path }); }));
    raw.push(await batch(50, () => c.invokeHostCommand(c.page, 'read_runtime_config_text', { configId: 'shop', relativePath: path })));
    hits.push((await batch(10000, () => c.loadRuntimeJson(c.page, { relativePath: path }))) * 1000);
  }
  return { logged, raw, hits };`;

function report(where, result) {
  const logged = median(result.logged);
  const raw = median(result.raw);
  const hits = median(result.hits); // milliseconds per 1,000 hits
  console.log(`${where}:`);
  console.log(`  logged loader step (memory miss answered by the host): median ${logged.toFixed(3)} ms`);
  console.log(`  unlogged host read of the same file:                   median ${raw.toFixed(3)} ms (logging ratio ${(logged / raw).toFixed(2)})`);
  console.log(`  1,000 memory hits:                                     median ${hits.toFixed(3)} ms (${hits.toFixed(2)} us each)`);
}

const harness = await buildHarness();
const work = mkdtempSync(join(tmpdir(), 'quill-bench-logging-'));
const files = await startStaticServer({ root: fixtureDir });
try {
  if (existsSync(automationBinary)) {
    const config = { appName: 'shop', app: { name: 'Shop' }, webserver: { baseUrl: files.origin } };
    const result = await runInHost(work, config, harness, measureScript);
    if (!result || !Array.isArray(result.logged)) throw new Error(`desktop measurement failed: ${result}`);
    report('desktop host (WebKitGTK, real bridge)', result);
  } else {
    console.log(`desktop host: skipped (${automationBinary} not built; configure with -DQUILLARON_AUTOMATION=ON)`);
  }

  const pages = await startStaticServer({ root: join(repoDir, 'ui/dist'), mounts: { '/harness/': harness.dir } });
  const browser = await launchBrowser();
  try {
    await withPage(browser, async (page) => {
      await installFakeHost(page, { dir: fixtureDir, activeConfigId: 'shop' });
      await page.goto(`${pages.origin}/harness/?config=shop`);
      // The fake host keeps every call; that memory is part of what it costs.
      const result = await page.evaluate(`(async (c) => { ${measureScript} })(window.__client)`);
      report('Chromium with the in-page fake host', result);
    });
  } finally {
    await browser.close();
    await pages.close();
  }
} finally {
  await files.close();
  rmSync(work, { recursive: true, force: true });
}
