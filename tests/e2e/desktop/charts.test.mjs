// The Chart card and the chart parts in the desktop host's web view: the
// fixture screens of the Chromium tests, mounted in the host's own page, give
// the same debug events, axis labels, empty box and linked points.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { chartScreen, daily, dailyRows, linked, variety } from '../../../ui/e2e/render-page/chart-screens.mjs';
import { withRenderHost } from './render-host.mjs';

const mount = (session, screen) => session.executeSync('window.__render.events.splice(0); window.__render.mount(arguments[0]); return true;', screen);
const chartEvents = (session) =>
  session.executeSync("return window.__render.events.filter((e) => e.detail?.actionId === 'screen:chart').map(({ detail }) => [detail.phase, detail.params]);");
const tickLabels = (session, id) => session.executeSync('return [...document.querySelectorAll(`#${arguments[0]} .lc-axis-tick-label`)].map((label) => label.textContent);', id);

test('chart cards and parts draw in the host: debug events, ISO ticks, the empty box, a horizontal bar axis, linked points', async () => {
  await withRenderHost(async (session) => {
    await mount(session, daily);
    await session.waitFor("return window.__render.events.some((e) => e.detail?.actionId === 'screen:chart' && e.detail.phase === 'frame')");
    const [[mounted, params], [frame, frameParams], ...more] = await chartEvents(session);
    assert.deepEqual([mounted, params, more], ['mounted', { title: 'Visitors', chartType: 'area', points: 8, series: 2 }, []]);
    assert.equal(frame, 'frame');
    assert.ok(Number.isInteger(frameParams.elapsedMs));
    await session.waitFor("return document.querySelectorAll('#daily .lc-area-path').length === 2");
    assert.ok((await tickLabels(session, 'daily')).includes('2020-03-25'));

    await mount(session, variety);
    await session.waitFor("return document.querySelectorAll('#sideways .lc-bar').length === 4");
    assert.ok(await session.executeSync("return document.getElementById('empty').textContent.includes('Keine Chart-Daten.')"));
    const sideways = await tickLabels(session, 'sideways');
    assert.ok(sideways.includes('$1,000.00') && sideways.includes('North'), sideways.join());

    await mount(session, linked);
    await session.waitFor("return document.querySelectorAll('#linked .lc-points-link').length === 3");
    const lines = await session.executeSync("return [...document.querySelectorAll('#linked .lc-points-link')].map((l) => ['x1', 'y1', 'x2', 'y2'].map((n) => Number(l.getAttribute(n))));");
    for (const [x1, y1, x2, y2] of lines) assert.ok(x1 === x2 && y1 > y2, 'vertical, from the low value up');
  });
});

test('in the host, rows bound from state draw the same marks as inline rows, and a long line keeps only what its pixel columns show', async () => {
  await withRenderHost(async (session) => {
    const marks = () => session.executeSync("return [...document.querySelectorAll('.lc-marks')].map((group) => group.innerHTML);");
    for (const [chartType, days] of [['bar', 1500], ['line', 6000]]) {
      const rows = dailyRows('1980-01-01', days);
      const card = { id: 'kind', title: chartType, chartType };
      await mount(session, chartScreen([card], rows));
      await session.waitFor("return document.querySelectorAll('.lc-marks .lc-series').length === 2", 120_000);
      const bound = await marks();
      await mount(session, chartScreen([{ ...card, data: rows }], []));
      await session.waitFor("return document.querySelectorAll('.lc-marks .lc-series').length === 2", 120_000);
      assert.deepEqual(await marks(), bound, chartType);
    }
    const line = await session.executeSync("const svg = document.querySelector('#kind svg'); return { width: svg.getBoundingClientRect().width, vertices: [...svg.querySelectorAll('.lc-spline-path')].map((p) => p.getAttribute('d').match(/[ML]/g).length) };");
    for (const vertices of line.vertices) assert.ok(vertices <= 4 * line.width * 2 + 8 && vertices < 6000, `${vertices} vertices over ${line.width} pixels`);
  });
});
