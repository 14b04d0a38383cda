// Cost of screen actions (run by bench/bench-screen-actions; reports, never
// asserts): one list of 1,000 set-state steps against a fresh state store.
// In Chromium the page has no host, so log entries are dropped; in the desktop
// host every step awaits its two log entries, so its cost per step is shown
// beside the plain bridge round trip measured in the same session.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchBrowser, withPage } from '../ui/e2e/support/browser.mjs';
import { buildHarness } from '../ui/e2e/support/harness.mjs';
import { startStaticServer } from '../ui/e2e/support/static-server.mjs';
import { automationBinary, repoDir } from '../tests/e2e/desktop/webdriver.mjs';
import { runInHost } from './desktop-app.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const steps = 1000;

// Returns the milliseconds of each of `rounds` runs of the list, and (in the
// host) of 1,000 plain bridge calls.
const script = (rounds, withBridge) => `
  const config = { actions: [] };
  const list = Array.from({ length: ${steps} }, (_, i) => ({ key: 'k' + (i % 10), logic: { '+': [{ var: 'count' }, i] } }));
  const runs = [];
  for (let r = 0; r < ${rounds}; r++) {
    const store = c.createRuntimeState({ count: 1 });
    const begin = performance.now();
    await c.runScreenActions(list, { page: c.page, config, runtimeState: store, globalRuntimeState: store, params: {} });
    runs.push(performance.now() - begin);
  }
  let bridge = null;
  if (${withBridge}) {
    const begin = performance.now();
    for (let i = 0; i < ${steps}; i++) await window.__QUILLARON_BRIDGE__.invoke('read_config_json', {});
    bridge = performance.now() - begin;
  }
  return { runs, bridge };`;

const harness = await buildHarness();
const work = mkdtempSync(join(tmpdir(), 'quill-bench-screen-actions-'));
try {
  const pages = await startStaticServer({ root: join(repoDir, 'ui/dist'), mounts: { '/harness/': harness.dir } });
  const browser = await launchBrowser();
  try {
    await withPage(browser, async (page) => {
      await page.goto(`${pages.origin}/harness/?config=bench`);
      const result = await page.evaluate(`(async (c) => { ${script(7, false)} })(window.__client)`);
      console.log(`Chromium (browser mode, log dropped): ${steps} set-state steps, median ${median(result.runs).toFixed(1)} ms over 7 runs (${(median(result.runs) / steps * 1000).toFixed(1)} µs a step)`);
    });
  } finally {
    await browser.close();
    await pages.close();
  }

  if (existsSync(automationBinary)) {
    const result = await runInHost(work, { appName: 'bench', app: { name: 'Bench' } }, harness, script(3, true));
    if (!result || !Array.isArray(result.runs)) throw new Error(`desktop measurement failed: ${result}`);
    const perStep = median(result.runs) / steps;
    const perCall = result.bridge / steps;
    console.log(`desktop host (two awaited log calls a step): ${steps} set-state steps, median ${median(result.runs).toFixed(0)} ms over 3 runs`);
    console.log(`  per step ${perStep.toFixed(3)} ms; plain bridge round trip ${perCall.toFixed(3)} ms; step / round trip ${(perStep / perCall).toFixed(2)}`);
  } else {
    console.log(`desktop host: skipped (${automationBinary} not built; configure with -DQUILLARON_AUTOMATION=ON)`);
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
