// Data grid in Chromium and in the desktop host (reports, never asserts): a
// client-mode DataTable of 10,000 rows with 8 columns, on the render page in
// Chromium and as a packed application's screen in the host.
// Typing one character into the search box until the footer shows the count,
// a click on a sortable header until the first row is the sorted one, and
// Next until the page number shows; each beside the same search, sort and
// slice on plain arrays in the same engine and run. The grid's time ends at
// the first check (a 0 ms timer) that finds the change in the DOM; Chromium
// draws the changed frame (style, layout, paint) before that timer runs, so
// the grid's side includes drawing while the plain side is script alone. A
// second search line times the grid's script alone (until the first task or
// frame after the keystroke's update), beside the same plain filter.
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchBrowser, withPage } from '../ui/e2e/support/browser.mjs';
import { buildRenderPage } from '../ui/e2e/support/render-page.mjs';
import { startStaticServer } from '../ui/e2e/support/static-server.mjs';
import { benchGridScreen } from '../ui/e2e/render-page/grid-screens.mjs';
import { demoDir, packApp } from '../tests/e2e/desktop/host-app.mjs';
import { automationBinary } from '../tests/e2e/desktop/webdriver.mjs';

const runs = 9;
const HOST_WAIT_MS = 600_000;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const { screen, rows } = benchGridScreen(10000);
// The rows as a static resource: the host answers a source it does not know
// with no rows, a browser without a host with the grid's preview rows.
const config = { data: { resources: [{ id: screen.layout.data.source, provider: 'static', previewRows: rows }] } };
// What the page must show: the search's count, the smallest amount among the matches, the second page.
const found = rows.filter((r) => Object.values(r).some((v) => String(v).toLowerCase().includes('7')));
const expected = {
  count: `${found.length} row(s)`,
  first: String(Math.min(...found.map((r) => r.amount).filter((a) => String(a) !== '').map(Number)).toString()),
  page: `Page 2 of ${Math.ceil(found.length / 25)}`,
};

// Runs in the page on a freshly mounted grid: the three operations, timed until the DOM shows them.
async function timeGrid(expected) {
  const until = (test) =>
    new Promise((done) => {
      const start = performance.now();
      const check = () => (test() ? done(performance.now() - start) : setTimeout(check, 0));
      check();
    });
  const input = document.querySelector('input[placeholder="Search..."]');
  const card = input.closest('[data-slot="card"]');
  const footer = () => card.querySelector('.border-t span')?.textContent ?? '';
  let begin = performance.now();
  input.value = '7';
  input.dispatchEvent(new Event('input', { bubbles: true }));
  await until(() => footer() === expected.count);
  const search = performance.now() - begin;

  begin = performance.now();
  [...card.querySelectorAll('thead button')].find((b) => b.textContent.trim().startsWith('amount')).click();
  await until(() => card.querySelector('tbody tr td:nth-child(6)')?.textContent === expected.first);
  const sort = performance.now() - begin;

  begin = performance.now();
  [...card.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Next').click();
  await until(() => [...card.querySelectorAll('.border-t span')].some((s) => s.textContent === expected.page));
  const next = performance.now() - begin;
  return { search, sort, next };
}

// Runs in the page on another freshly mounted grid: the keystroke's script
// alone. It ends where the next task or the next frame begins, whichever comes
// first: a posted message runs after the script's microtasks, an animation
// frame callback before the frame's style, layout and paint. The frame it asks
// for is why this is not the keystroke timed above.
async function timeSearchScript() {
  const input = document.querySelector('input[placeholder="Search..."]');
  const channel = new MessageChannel();
  const scriptEnd = new Promise((done) => {
    channel.port1.onmessage = () => done(performance.now());
    requestAnimationFrame(() => done(performance.now()));
  });
  const begin = performance.now();
  input.value = '7';
  input.dispatchEvent(new Event('input', { bubbles: true }));
  channel.port2.postMessage(null);
  const searchScript = (await scriptEnd) - begin;
  channel.port1.close();
  return { searchScript };
}

// Runs in the page: the same search, sort and slice on the plain rows.
function timeArrays(rows) {
  const collator = new Intl.Collator(undefined, { numeric: true });
  let begin = performance.now();
  const found = rows.filter((r) => Object.values(r).some((v) => String(v).toLowerCase().includes('7')));
  const arraySearch = performance.now() - begin;
  begin = performance.now();
  const sorted = [...found].sort((a, b) => collator.compare(String(a.amount), String(b.amount)));
  const arraySort = performance.now() - begin;
  begin = performance.now();
  sorted.slice(25, 50);
  const arraySlice = performance.now() - begin;
  return { arraySearch, arraySort, arraySlice };
}

// One engine's runs: `mount()` draws a fresh grid, `evaluate(fn, arg)` runs fn
// in the page and answers its (awaited) result.
async function measure(mount, evaluate) {
  const results = { search: [], searchScript: [], sort: [], next: [], arraySearch: [], arraySort: [], arraySlice: [] };
  for (let run = 0; run < runs; run++) {
    await mount();
    const times = await evaluate(timeGrid, expected);
    const arrays = await evaluate(timeArrays, rows);
    await mount();
    const script = await evaluate(timeSearchScript);
    for (const [key, value] of Object.entries({ ...times, ...arrays, ...script })) results[key].push(value);
  }
  return results;
}

// Each run times the grid and then the plain arrays, so the ratios of the
// runs are pairs taken under the same load; their spread shows the noise.
function report(engine, results) {
  const spread = (grid, plain) => {
    const ratios = results[grid].map((value, run) => value / Math.max(results[plain][run], 0.01)).sort((a, b) => a - b);
    const at = (share) => ratios[Math.round(share * (ratios.length - 1))].toFixed(1);
    return `runs' ratios ${at(0)} / ${at(0.25)} / ${at(0.75)} / ${at(1)} (min / q1 / q3 / max)`;
  };
  const line = (name, grid, plain) =>
    console.log(
      `${name.padEnd(32)} grid ${median(results[grid]).toFixed(1).padStart(7)} ms   plain arrays ${median(results[plain]).toFixed(2).padStart(7)} ms   ratio ${(median(results[grid]) / Math.max(median(results[plain]), 0.01)).toFixed(1)}   ${spread(grid, plain)}`,
    );
  console.log(`${engine}, 10,000 rows x 8 columns, median of ${runs}`);
  line('search one character', 'search', 'arraySearch');
  line('search, the grid\'s script alone', 'searchScript', 'arraySearch');
  line('sort by a header', 'sort', 'arraySort');
  line('next page', 'next', 'arraySlice');
}

const page = await buildRenderPage();
const server = await startStaticServer({ root: page.dir });
const browser = await launchBrowser();
try {
  await withPage(browser, async (tab) => {
    await tab.goto(`${server.origin}/index.html`);
    await tab.waitForFunction(() => window.__render !== undefined);
    const mount = async () => {
      await tab.evaluate(([s, c]) => window.__render.mount(s, { state: {}, config: c }), [screen, config]);
      await tab.waitForFunction(() => document.body.textContent.includes('10000 row(s)'));
    };
    report('Chromium', await measure(mount, (fn, arg) => tab.evaluate(fn, arg)));
  });
} finally {
  await browser.close();
  await server.close();
}

// In the host the grid is the screen of a packed application, drawn by the
// application's own page; leaving its route and coming back draws it afresh.
if (existsSync(automationBinary)) {
  const files = mkdtempSync(join(tmpdir(), 'quill-bench-grid-'));
  mkdirSync(join(files, 'screens'));
  mkdirSync(join(files, 'assets'));
  writeFileSync(join(files, 'screens/grid-bench.screen.json'), JSON.stringify(screen));
  writeFileSync(join(files, 'screens/blank.screen.json'), JSON.stringify({ id: 'blank', layout: { type: 'p', child: 'blank' } }));
  for (const file of ['screens/config-error.screen.json', 'screens/resource-error.screen.json', 'assets/search.svg']) copyFileSync(join(demoDir, file), join(files, file));
  const app = await packApp({
    files,
    config: (origin) => ({
      appName: 'grid-bench',
      app: { name: 'Grid bench' },
      routes: [
        { path: '/', screenId: 'grid-bench', auth: 'public' },
        { path: '/blank', screenId: 'blank', auth: 'public' },
      ],
      screens: ['grid-bench.screen.json', 'blank.screen.json', 'config-error.screen.json', 'resource-error.screen.json'],
      webserver: { baseUrl: origin },
      ...config,
    }),
  });
  try {
    await app.run('data', async (session) => {
      let first = true;
      const mount = async () => {
        // Away to a blank route and back draws a fresh grid; a reload under a
        // running script left the driver waiting.
        const go = (path) => session.executeSync(`history.pushState({}, '', ${JSON.stringify(path)}); dispatchEvent(new PopStateEvent('popstate')); return true;`);
        if (!first) {
          await go('/blank');
          await session.waitFor(`return !document.body.textContent.includes('row(s)')`, HOST_WAIT_MS);
          await go('/');
        }
        first = false;
        await session.waitFor(`return document.readyState === 'complete' && document.body.textContent.includes('10000 row(s)')`, HOST_WAIT_MS);
      };
      // A fresh 10,000-row grid keeps the page busy past the driver's usual
      // 30 s per command under load, so each script may take minutes.
      await session.command('POST', '/timeouts', { script: HOST_WAIT_MS });
      const evaluate = (fn, arg) =>
        session.command('POST', '/execute/async', { script: `const [arg, done] = arguments; Promise.resolve((${fn})(arg)).then((value) => done(value ?? null));`, args: [arg] }, HOST_WAIT_MS);
      report('desktop host', await measure(mount, evaluate));
    });
  } finally {
    await app.close();
    rmSync(files, { recursive: true, force: true });
  }
} else {
  console.log(`desktop host: skipped (${automationBinary} not built; configure with -DQUILLARON_AUTOMATION=ON)`);
}
