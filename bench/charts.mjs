// Chart cards in Chromium (reports, never asserts): one card of each type with
// 5,000 daily points on the render page; milliseconds from mount to the
// card's "frame" debug event, median of several mounts.
import { launchBrowser, withPage } from '../ui/e2e/support/browser.mjs';
import { buildRenderPage } from '../ui/e2e/support/render-page.mjs';
import { startStaticServer } from '../ui/e2e/support/static-server.mjs';
import { chartScreen, dailyRows } from '../ui/e2e/render-page/chart-screens.mjs';

const runs = Number(process.env.BENCH_RUNS ?? 7);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const rows = dailyRows('2000-01-01', 5000);
const server = await startStaticServer({ root: (await buildRenderPage()).dir });
const browser = await launchBrowser();
console.log(`Chromium, 5,000 points x 2 series, median of ${runs}: mount to "frame"`);
await withPage(browser, async (page) => {
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => window.__render !== undefined);
  for (const chartType of ['area', 'line', 'scatter', 'bar']) {
    const times = [];
    // 5,000 bands of bars may exhaust the page; reported, not fatal.
    try {
    for (let run = 0; run < runs; run++) {
      await page.evaluate(() => window.__render.events.splice(0));
      await page.evaluate((s) => window.__render.mount(s), chartScreen([{ id: 'bench', title: chartType, chartType }], rows));
      await page.waitForFunction(() => window.__render.events.some((event) => event.detail?.actionId === 'screen:chart' && event.detail.phase === 'frame'), null, { timeout: 120000 });
      times.push(await page.evaluate(() => window.__render.events.find((event) => event.detail?.phase === 'frame' && event.detail.actionId === 'screen:chart').detail.params.elapsedMs));
    }
    console.log(`${chartType.padEnd(8)} ${String(median(times)).padStart(7)} ms`);
    } catch (error) {
      console.log(`${chartType.padEnd(8)} failed: ${String(error.message ?? error).split('\n')[0]}`);
    }
  }
});
await browser.close();
await server.close();
