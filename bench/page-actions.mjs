// Cost of app actions on the page (run by bench/bench-page-actions; reports,
// never asserts). In the desktop host a logged run of a runtime action is
// three awaited host calls (start entry, the action, completion entry); it is
// timed run by run, 1,000 times, beside a plain bridge round trip measured in
// the same session. In Chromium the browser to-do store takes 1,000 adds and
// answers one "todos" query over them, in a fresh profile each round.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchBrowser, withPage } from '../ui/e2e/support/browser.mjs';
import { buildHarness } from '../ui/e2e/support/harness.mjs';
import { startStaticServer } from '../ui/e2e/support/static-server.mjs';
import { automationBinary, repoDir } from '../tests/e2e/desktop/webdriver.mjs';
import { runInHost } from './desktop-app.mjs';

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const percentile = (values, p) => sorted(values)[Math.min(values.length - 1, Math.ceil((p / 100) * values.length) - 1)];

// An action id the host does not know: it answers rowsAffected 0 and touches nothing.
const hostScript = `
  const config = { actions: [{ id: 'benchNoop', kind: 'runtime' }] };
  const logged = [], raw = [];
  for (let i = 0; i < 20; i++) await c.runAppAction(c.page, config, { actionId: 'benchNoop' });
  for (let i = 0; i < 1000; i++) {
    let begin = performance.now();
    await c.runAppAction(c.page, config, { actionId: 'benchNoop' });
    logged.push(performance.now() - begin);
    begin = performance.now();
    await window.__QUILLARON_BRIDGE__.invoke('read_config_json', {});
    raw.push(performance.now() - begin);
  }
  return { logged, raw };`;

const storeScript = `
  const config = { actions: [{ id: 'addTodo', kind: 'runtime' }], data: { resources: [{ id: 'todos', provider: 'runtime' }] } };
  let begin = performance.now();
  for (let i = 0; i < 1000; i++) await c.runConfigAction(c.page, config, { actionId: 'addTodo', params: { text: 'item ' + i } });
  const adds = performance.now() - begin;
  begin = performance.now();
  const rows = await c.queryResource(c.page, config, { resourceId: 'todos' });
  return { adds, query: performance.now() - begin, rows: rows.length };`;

const harness = await buildHarness();
const work = mkdtempSync(join(tmpdir(), 'quill-bench-actions-'));
try {
  if (existsSync(automationBinary)) {
    const result = await runInHost(work, { appName: 'bench', app: { name: 'Bench' } }, harness, hostScript);
    if (!result || !Array.isArray(result.logged)) throw new Error(`desktop measurement failed: ${result}`);
    const ms = (value) => `${value.toFixed(3)} ms`;
    // WebKit's page clock under automation ticks in whole milliseconds.
    console.log('desktop host (WebKitGTK, real bridge), 1,000 runs (page clock in whole ms):');
    console.log(`  logged runtime action (3 host calls): median ${ms(median(result.logged))}, p99 ${ms(percentile(result.logged, 99))}`);
    console.log(`  plain bridge round trip:               median ${ms(median(result.raw))}, p99 ${ms(percentile(result.raw, 99))}`);
    console.log(`  ratio of medians: ${(median(result.logged) / median(result.raw)).toFixed(2)}`);
  } else {
    console.log(`desktop host: skipped (${automationBinary} not built; configure with -DQUILLARON_AUTOMATION=ON)`);
  }

  const pages = await startStaticServer({ root: join(repoDir, 'ui/dist'), mounts: { '/harness/': harness.dir } });
  const browser = await launchBrowser();
  try {
    const adds = [];
    const queries = [];
    for (let round = 0; round < 5; round++) {
      await withPage(browser, async (page) => {
        await page.goto(`${pages.origin}/harness/?config=bench`);
        const result = await page.evaluate(`(async (c) => { ${storeScript} })(window.__client)`);
        if (result.rows !== 1000) throw new Error(`expected 1,000 rows, got ${result.rows}`);
        adds.push(result.adds);
        queries.push(result.query);
      });
    }
    console.log('Chromium browser to-do store (IndexedDB), 5 fresh profiles:');
    console.log(`  1,000 adds:                 median ${median(adds).toFixed(1)} ms (${(median(adds) / 1000).toFixed(3)} ms each)`);
    console.log(`  "todos" query of 1,000 rows: median ${median(queries).toFixed(1)} ms`);
  } finally {
    await browser.close();
    await pages.close();
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
