// Chart cards against the same marks written by hand as plain SVG, in
// Chromium and in the desktop host's web view (reports, never asserts).
//
// Each measurement starts on a rendered, idle page and runs from the start of
// the drawing until the frame that showed its last change has been rendered
// (style, layout and paint included; nothing changed for 300 ms after it);
// the card's rows come from screen state (`${rows}`), as dashboards bind them.
// Card and hand-written drawing run as interleaved pairs, their order
// alternating; the report gives the medians of both, the median of the
// per-pair ratios, and the animation frames the page still asked for 0.5 s to
// 1.5 s after the card had drawn. Then cards whose rows are bound from state
// against the same rows written inline, again in pairs.
//
// With BENCH_FLOOR=1 it first says how much of a card's time is the chart
// library's and how much is ours: in rounds whose order rotates, the
// hand-written lines and areas, the library's smallest chart of the same marks
// (its chart and SVG layer, no axes, no tooltip, no screen renderer), the card,
// the pack's card around an empty plot, and the screen renderer drawing one
// plain element.
//
//   BENCH_PAIRS (Chromium, default 5), BENCH_HOST_PAIRS (host, default 3),
//   BENCH_SIZES (default 1000,10000,50000), BENCH_KINDS (default bar,line,area,scatter; pie as well),
//   BENCH_ENGINES (default chromium,host), BENCH_FLOOR (default off), BENCH_FLOOR_SIZES (default 1000)
import { existsSync } from 'node:fs';

import { launchBrowser, withPage } from '../ui/e2e/support/browser.mjs';
import { buildRenderPage } from '../ui/e2e/support/render-page.mjs';
import { startStaticServer } from '../ui/e2e/support/static-server.mjs';
import { chartScreen, dailyRows } from '../ui/e2e/render-page/chart-screens.mjs';
import { withRenderHost } from '../tests/e2e/desktop/render-host.mjs';
import { automationBinary } from '../tests/e2e/desktop/webdriver.mjs';

const pairs = Number(process.env.BENCH_PAIRS ?? 5);
const hostPairs = Number(process.env.BENCH_HOST_PAIRS ?? 3);
const sizes = (process.env.BENCH_SIZES ?? '1000,10000,50000').split(',').map(Number);
const kinds = (process.env.BENCH_KINDS ?? 'bar,line,area,scatter').split(',');
const keys = ['desktop', 'mobile'];
const boundSize = 10_000;
const engines = (process.env.BENCH_ENGINES ?? 'chromium,host').split(',');
const floor = process.env.BENCH_FLOOR === '1';
const floorSizes = (process.env.BENCH_FLOOR_SIZES ?? '1000').split(',').map(Number);

const median = (xs) => {
  const sorted = [...xs].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const ms = (value) => `${value.toFixed(0).padStart(6)} ms`;
const ratio = (value) => `${value.toFixed(2).padStart(6)}x`;

// A "pie" card draws a stacked area, so its yardstick is the hand-written stacked area.
const handKind = (kind) => (kind === 'pie' ? 'area' : kind);
const boundCard = (kind, rows) => chartScreen([{ id: 'bench', title: kind, chartType: kind }], rows);
const inlineCard = (kind, rows) => chartScreen([{ id: 'bench', title: kind, chartType: kind, data: rows }], []);

// Runs two measurements as pairs, alternating which goes first.
async function interleaved(count, first, second) {
  const a = [];
  const b = [];
  for (let pair = 0; pair < count; pair++) {
    if (pair % 2 === 0) {
      a.push(await first());
      b.push(await second());
    } else {
      b.push(await second());
      a.push(await first());
    }
  }
  return [a, b];
}

// Runs each measurement once per round, the order rotating from round to round.
async function rotated(count, measures) {
  const results = measures.map(() => []);
  for (let round = 0; round < count; round++) {
    for (let step = 0; step < measures.length; step++) {
      const which = (round + step) % measures.length;
      results[which].push(await measures[which]());
    }
  }
  return results;
}

const plainScreen = { id: 'plain', layout: { type: 'div', child: 'plain' } };

async function reportFloor(label, count, engine) {
  console.log(`\n${label}: where a card's time goes, ${count} rotated rounds, medians (ratio: per-round median against the hand-written marks)`);
  for (const size of floorSizes) {
    const rows = dailyRows('1900-01-01', size, keys);
    const parts = [
      ['hand line', () => engine.hand('line', rows)],
      ['library line', () => engine.floor('line', rows)],
      ['card line', () => engine.screen(boundCard('line', rows))],
      ['hand area', () => engine.hand('area', rows)],
      ['library area', () => engine.floor('area', rows)],
      ['card area', () => engine.screen(boundCard('area', rows))],
      ['card chrome', () => engine.floor('card', rows)],
      ['one element', () => engine.screen(plainScreen)],
    ];
    try {
      const results = await rotated(count, parts.map(([, measure]) => measure));
      const msOf = (name) => results[parts.findIndex(([part]) => part === name)].map((r) => r.ms);
      console.log(`  ${size} points`);
      for (const [name] of parts) {
        const yardstick = msOf(name.endsWith('area') ? 'hand area' : 'hand line');
        const ratios = msOf(name).map((value, i) => value / Math.max(yardstick[i], 1));
        const spread = `${Math.min(...msOf(name)).toFixed(0)}-${Math.max(...msOf(name)).toFixed(0)}`;
        console.log(`    ${name.padEnd(14)} ${ms(median(msOf(name)))}  (${spread.padStart(9)})   ${ratio(median(ratios))}`);
      }
    } catch (error) {
      console.log(`  ${size} points   failed: ${String(error.message ?? error).split('\n')[0]}`);
    }
  }
}

/** `engine` answers { ms, lateFrames } for timeScreen(screen) and timeHandChart(kind, rows, keys). */
async function report(label, count, engine) {
  if (floor) await reportFloor(label, count, engine);
  console.log(`\n${label}: first drawing until settled, ${count} interleaved pairs, medians (2 series per chart)`);
  console.log('  kind     points      hand-written         card   card/hand   late frames   per 1k points');
  for (const kind of kinds) {
    for (const size of sizes) {
      const rows = dailyRows('1900-01-01', size, keys);
      try {
        const [hand, card] = await interleaved(count, () => engine.hand(handKind(kind), rows), () => engine.screen(boundCard(kind, rows)));
        const ratios = card.map((c, i) => c.ms / Math.max(hand[i].ms, 1));
        const late = Math.max(...card.map((c) => c.lateFrames));
        const cardMs = median(card.map((c) => c.ms));
        console.log(`  ${kind.padEnd(8)} ${String(size).padStart(6)}   ${ms(median(hand.map((h) => h.ms)))}   ${ms(cardMs)}   ${ratio(median(ratios))}   ${String(late).padStart(11)}   ${ms((cardMs / size) * 1000)}`);
      } catch (error) {
        console.log(`  ${kind.padEnd(8)} ${String(size).padStart(6)}   failed: ${String(error.message ?? error).split('\n')[0]}`);
      }
    }
  }
  console.log(`\n${label}: ${boundSize.toLocaleString('en-US')} points bound from screen state against the same rows inline, ${count} interleaved pairs, medians`);
  console.log('  kind            bound       inline   bound/inline');
  const rows = dailyRows('1900-01-01', boundSize, keys);
  for (const kind of kinds) {
    try {
      const [bound, inline] = await interleaved(count, () => engine.screen(boundCard(kind, rows)), () => engine.screen(inlineCard(kind, rows)));
      const ratios = bound.map((b, i) => b.ms / Math.max(inline[i].ms, 1));
      console.log(`  ${kind.padEnd(8)}   ${ms(median(bound.map((b) => b.ms)))}   ${ms(median(inline.map((i) => i.ms)))}   ${ratio(median(ratios))}`);
    } catch (error) {
      console.log(`  ${kind.padEnd(8)}   failed: ${String(error.message ?? error).split('\n')[0]}`);
    }
  }
}

async function benchChromium() {
  const server = await startStaticServer({ root: (await buildRenderPage()).dir });
  const browser = await launchBrowser();
  try {
    await withPage(browser, async (page) => {
      await page.setViewportSize({ width: 1280, height: 900 });
      await page.goto(`${server.origin}/index.html`);
      await page.waitForFunction(() => window.__render !== undefined);
      await report('Chromium', pairs, {
        screen: (screen) => page.evaluate((s) => window.__render.timeScreen(s), screen),
        hand: (kind, rows) => page.evaluate(([k, r, ks]) => window.__render.timeHandChart(k, r, ks), [kind, rows, keys]),
        floor: (part, rows) => page.evaluate(([p, r, ks]) => window.__render.timeFloor(p, r, ks), [part, rows, keys]),
      });
    });
  } finally {
    await browser.close();
    await server.close();
  }
}

// WebDriver's own script limit is far below what a slow chart may take.
const HOST_WAIT_MS = 600_000;
const hostScript = `const [which, a, b, c, done] = arguments;
  const time = { hand: () => window.__render.timeHandChart(a, b, c), floor: () => window.__render.timeFloor(a, b, c), screen: () => window.__render.timeScreen(a) }[which];
  setTimeout(() => time().then(done, (error) => done({ error: String(error) })));`;

async function benchHost() {
  if (!existsSync(automationBinary)) {
    console.log(`\ndesktop host: skipped (${automationBinary} not built; configure with -DQUILLARON_AUTOMATION=ON)`);
    return;
  }
  await withRenderHost(async (session) => {
    await session.command('POST', '/timeouts', { script: HOST_WAIT_MS });
    const run = async (args) => {
      const answer = await session.command('POST', '/execute/async', { script: hostScript, args }, HOST_WAIT_MS);
      if (answer?.error) throw new Error(answer.error);
      return answer;
    };
    await report('desktop host (WebKitGTK)', hostPairs, {
      screen: (screen) => run(['screen', screen, null, null]),
      hand: (kind, rows) => run(['hand', kind, rows, keys]),
      floor: (part, rows) => run(['floor', part, rows, keys]),
    });
  });
}

if (engines.includes('chromium')) await benchChromium();
if (engines.includes('host')) await benchHost();
