// The Chart card in Chromium through the screen renderer: types, empty data,
// series colours, range filtering, axis formats and its debug events.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, withPage } from './support/browser.mjs';
import { buildRenderPage } from './support/render-page.mjs';
import { startStaticServer } from './support/static-server.mjs';
import { chartScreen, daily, dailyRows, linked, parts, variety } from './render-page/chart-screens.mjs';

let server;
let browser;
before(async () => {
  server = await startStaticServer({ root: (await buildRenderPage()).dir });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function open(page, screen) {
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => window.__render !== undefined);
  await page.evaluate((s) => window.__render.mount(s), screen);
}

const chartEvents = (page) => page.evaluate(() => window.__render.events.filter((event) => event.detail?.actionId === 'screen:chart').map(({ detail }) => [detail.phase, detail.params]));

/** Hovers the chart at `fraction` of its width: the tooltip names a day of `rows` and gives that day's values. */
async function assertTooltipOfDayUnderPointer(page, chart, fraction, rows) {
  const box = await page.$eval(`${chart} svg`, (svg) => { const r = svg.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; });
  await page.mouse.move(box.x + box.width * fraction, box.y + box.height / 2);
  const tooltip = await page.waitForSelector('[data-slot=chart-tooltip]');
  const [date, ...values] = (await tooltip.innerText()).split('\n').map((line) => line.trim()).filter(Boolean);
  const row = rows.find((candidate) => candidate.date === date);
  assert.ok(row, `a day of the rows: ${date}`);
  assert.deepEqual(values, ['Desktop', row.desktop.toLocaleString('en-US'), 'Mobile', row.mobile.toLocaleString('en-US')]);
}

test('a "pie" chart draws a stacked area of the last week, then all 91 days, labelled in ISO dates', async () => {
  await withPage(browser, async (page) => {
    await open(page, daily);
    await page.waitForFunction(() => window.__render.events.some((event) => event.detail?.phase === 'frame'));
    const [[mounted, params], [frame, frameParams]] = await chartEvents(page);
    assert.deepEqual([mounted, params], ['mounted', { title: 'Visitors', chartType: 'area', points: 8, series: 2 }]);
    assert.equal(frame, 'frame');
    assert.equal(typeof frameParams.elapsedMs, 'number');
    assert.equal(await page.$$eval('#daily .lc-area-path', (paths) => paths.length), 2);
    const ticks = await page.$$eval('#daily .lc-axis-tick-label', (labels) => labels.map((label) => label.textContent));
    assert.ok(ticks.includes('2020-03-25'), ticks.join());
    await page.click('#daily [data-slot=toggle-group-item]:has-text("90d")');
    await page.waitForFunction(() => [...document.querySelectorAll('#daily .lc-axis-tick-label')].some((label) => label.textContent === '2020-01-15' || label.textContent?.startsWith('2020-01')));
    assert.deepEqual(page.errors, []);
  });
});

test('empty rows show the empty text; a skipped series keeps the colour numbering; horizontal bars put numbers on x', async () => {
  await withPage(browser, async (page) => {
    await open(page, variety);
    await page.waitForSelector('#sideways .lc-bar');
    assert.equal((await page.textContent('#empty')).includes('Keine Chart-Daten.'), true);
    const colours = await page.$eval('#colours [data-slot=chart]', (element) => [element.style.getPropertyValue('--color-desktop'), element.style.getPropertyValue('--color-mobile')]);
    assert.deepEqual(colours, ['var(--chart-1)', 'var(--chart-3)']);
    const ticks = await page.$$eval('#sideways .lc-axis-tick-label', (labels) => labels.map((label) => label.textContent));
    assert.ok(ticks.includes('$1,000.00') && ticks.includes('North'), ticks.join());
    assert.deepEqual(page.errors, []);
  });
});

test('a chart made only of the low-level parts draws its bars and shows its tooltip on hover', async () => {
  await withPage(browser, async (page) => {
    await open(page, parts);
    await page.waitForSelector('#parts .lc-bar');
    assert.equal(await page.$$eval('#parts .lc-bar', (bars) => bars.length), 4);
    const box = await page.$eval('#parts svg', (svg) => { const r = svg.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; });
    await page.mouse.move(box.x + box.width * 0.6, box.y + box.height * 0.6);
    await page.waitForFunction(() => document.body.textContent.includes('$90.00'));
    assert.deepEqual(page.errors, []);
  });
});

test('a bar chart of 2,000 days draws its 4,000 bars, labels its category axis sparsely and reports its frame', async () => {
  await withPage(browser, async (page) => {
    await open(page, chartScreen([{ id: 'many', title: 'Many', chartType: 'bar' }], dailyRows('2000-01-01', 2000)));
    await page.waitForFunction(() => window.__render.events.some((event) => event.detail?.actionId === 'screen:chart' && event.detail.phase === 'frame'), null, { timeout: 60_000 });
    assert.deepEqual((await chartEvents(page)).map(([phase, { points }]) => [phase, points]), [['mounted', 2000], ['frame', 2000]]);
    assert.equal(await page.$$eval('#many .lc-bar', (bars) => bars.length), 4000);
    const ticks = await page.$$eval('#many .lc-axis-tick-label', (labels) => labels.length);
    assert.ok(ticks < 40, `${ticks} tick labels`);
    assert.deepEqual(page.errors, []);
  });
});

test('linked points: one line per day from its low point to its high point', async () => {
  await withPage(browser, async (page) => {
    await open(page, linked);
    await page.waitForSelector('#linked .lc-points-link', { state: 'attached' });
    await page.locator('#linked').screenshot({ path: process.env.CHART_SCREENSHOT ?? '/dev/null' }).catch(() => {});
    const drawn = await page.$eval('#linked svg', (svg) => ({
      circles: [...svg.querySelectorAll('circle')].map((c) => [Number(c.getAttribute('cx')), Number(c.getAttribute('cy'))]),
      lines: [...svg.querySelectorAll('.lc-points-link')].map((l) => ['x1', 'y1', 'x2', 'y2'].map((name) => Number(l.getAttribute(name)))),
    }));
    // Circles come as low, high for each day in turn.
    assert.equal(drawn.circles.length, 6);
    assert.deepEqual(drawn.lines, [0, 1, 2].map((day) => [...drawn.circles[day * 2], ...drawn.circles[day * 2 + 1]]));
    for (const [x1, y1, x2, y2] of drawn.lines) assert.ok(x1 === x2 && y1 > y2, 'vertical, from the low value up');
    assert.deepEqual(page.errors, []);
  });
});

test('a line of 20,000 days draws only what its pixel columns show, and its tooltip gives the values of the day under the pointer', async () => {
  const rows = dailyRows('1970-01-01', 20_000);
  await withPage(browser, async (page) => {
    await open(page, chartScreen([{ id: 'long', title: 'Long', chartType: 'line', format: { date: 'iso' } }], rows));
    await page.waitForSelector('#long .lc-spline-path');
    const drawn = await page.$eval('#long svg', (svg) => ({
      width: svg.getBoundingClientRect().width,
      vertices: [...svg.querySelectorAll('.lc-spline-path')].map((path) => (path.getAttribute('d').match(/[ML]/g) ?? []).length),
    }));
    for (const vertices of drawn.vertices) assert.ok(vertices > 400 && vertices <= 4 * drawn.width + 8, `${vertices} vertices over ${drawn.width} pixels`);
    await assertTooltipOfDayUnderPointer(page, '#long', 0.37, rows);
    assert.deepEqual(page.errors, []);
  });
});

test('rows bound from screen state draw the same marks as the same rows written inline', async () => {
  const rows = dailyRows('2001-01-01', 400);
  const cards = ['bar', 'line', 'area', 'scatter'].map((chartType) => ({ id: `kind-${chartType}`, title: chartType, chartType }));
  const marks = (page) => page.$$eval('.lc-marks', (groups) => groups.map((group) => group.innerHTML));
  await withPage(browser, async (page) => {
    await open(page, chartScreen(cards, rows));
    await page.waitForFunction(() => document.querySelectorAll('.lc-marks .lc-series').length === 8);
    const bound = await marks(page);
    await page.evaluate((s) => window.__render.mount(s), chartScreen(cards.map((card) => ({ ...card, data: rows })), []));
    await page.waitForFunction(() => document.querySelectorAll('.lc-marks .lc-series').length === 8);
    const inline = await marks(page);
    assert.equal(bound.length, 4);
    assert.ok(bound.every((html) => html.length > 1000));
    assert.deepEqual(inline, bound);
    assert.deepEqual(page.errors, []);
  });
});

test('each kind of chart draws its marks once when it is mounted', async () => {
  const rows = dailyRows('2001-01-01', 300);
  await withPage(browser, async (page) => {
    await open(page, chartScreen([], rows));
    for (const chartType of ['bar', 'line', 'area', 'scatter']) {
      const added = await page.evaluate(async (screen) => {
        let series = 0;
        const observer = new MutationObserver((records) => {
          for (const record of records) for (const node of record.addedNodes) if (node.classList?.contains('lc-series')) series += 1;
        });
        observer.observe(document.getElementById('render-root'), { subtree: true, childList: true });
        window.__render.mount(screen);
        await new Promise((resolve) => setTimeout(resolve, 1000));
        observer.disconnect();
        return series;
      }, chartScreen([{ id: 'once', title: chartType, chartType }], rows));
      assert.equal(added, 2, chartType);
    }
    assert.deepEqual(page.errors, []);
  });
});

test('a bar chart of 3,000 days draws each series as one path, and its tooltip gives the values of the day under the pointer', async () => {
  const rows = dailyRows('1990-01-01', 3000);
  await withPage(browser, async (page) => {
    await open(page, chartScreen([{ id: 'dense', title: 'Dense', chartType: 'bar', format: { date: 'iso' } }], rows));
    await page.waitForSelector('#dense .lc-bars');
    const drawn = await page.$$eval('#dense .lc-series', (groups) => groups.map((group) => ({ bars: group.querySelectorAll('.lc-bar').length, subpaths: (group.querySelector('.lc-bars')?.getAttribute('d').match(/M/g) ?? []).length })));
    assert.deepEqual(drawn, [{ bars: 0, subpaths: 3000 }, { bars: 0, subpaths: 3000 }]);
    await assertTooltipOfDayUnderPointer(page, '#dense', 0.61, rows);
    assert.deepEqual(page.errors, []);
  });
});
