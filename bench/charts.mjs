// Chart cards in Chromium and in the desktop host's web view (reports, never
// asserts): one card of each type with 5,000 daily points on the render page;
// milliseconds from mount to the card's "frame" debug event, median of
// several mounts (BENCH_RUNS in Chromium, BENCH_HOST_RUNS in the host).
import { existsSync } from 'node:fs';

import { launchBrowser, withPage } from '../ui/e2e/support/browser.mjs';
import { buildRenderPage } from '../ui/e2e/support/render-page.mjs';
import { startStaticServer } from '../ui/e2e/support/static-server.mjs';
import { chartScreen, dailyRows } from '../ui/e2e/render-page/chart-screens.mjs';
import { withRenderHost } from '../tests/e2e/desktop/render-host.mjs';
import { automationBinary } from '../tests/e2e/desktop/webdriver.mjs';

const runs = Number(process.env.BENCH_RUNS ?? 7);
const hostRuns = Number(process.env.BENCH_HOST_RUNS ?? 3);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const rows = dailyRows('2000-01-01', 5000);
const chartTypes = ['area', 'line', 'scatter', 'bar'];

// In the host's page: forget earlier events, mount one card and answer its
// elapsedMs once its "frame" event comes. A 5,000-bar card keeps the page busy
// longer than the driver's usual 30 s, so this one script may take minutes.
const HOST_WAIT_MS = 600_000;
const hostMount = `const [screen, done] = arguments;
  window.__render.events.splice(0);
  const listener = (event) => {
    if (event.detail?.actionId !== 'screen:chart' || event.detail.phase !== 'frame') return;
    removeEventListener('orvex:debug-log', listener);
    done(event.detail.params.elapsedMs);
  };
  addEventListener('orvex:debug-log', listener);
  setTimeout(() => window.__render.mount(screen));`;

// `mountAndWait(screen)` answers the card's elapsedMs; one line per chart type.
async function report(label, count, mountAndWait) {
  console.log(`${label}, 5,000 points x 2 series, median of ${count}: mount to "frame"`);
  for (const chartType of chartTypes) {
    try {
      const times = [];
      for (let run = 0; run < count; run++) times.push(await mountAndWait(chartScreen([{ id: 'bench', title: chartType, chartType }], rows)));
      console.log(`  ${chartType.padEnd(8)} ${String(median(times)).padStart(7)} ms`);
    } catch (error) {
      console.log(`  ${chartType.padEnd(8)} failed: ${String(error.message ?? error).split('\n')[0]}`);
    }
  }
}

const server = await startStaticServer({ root: (await buildRenderPage()).dir });
const browser = await launchBrowser();
try {
  await withPage(browser, async (page) => {
    await page.goto(`${server.origin}/index.html`);
    await page.waitForFunction(() => window.__render !== undefined);
    await report('Chromium', runs, async (screen) => {
      await page.evaluate((s) => {
        window.__render.events.splice(0);
        window.__render.mount(s);
      }, screen);
      const frame = await page.waitForFunction(() => window.__render.events.find((e) => e.detail?.actionId === 'screen:chart' && e.detail.phase === 'frame')?.detail.params.elapsedMs, null, { timeout: 300_000 });
      return frame.jsonValue();
    });
  });
} finally {
  await browser.close();
  await server.close();
}

if (existsSync(automationBinary)) {
  await withRenderHost(async (session) => {
    await session.command('POST', '/timeouts', { script: HOST_WAIT_MS });
    await report('desktop host', hostRuns, (screen) => session.command('POST', '/execute/async', { script: hostMount, args: [screen] }, HOST_WAIT_MS));
  });
} else {
  console.log(`desktop host: skipped (${automationBinary} not built; configure with -DQUILLARON_AUTOMATION=ON)`);
}
