// Data grid in Chromium (reports, never asserts): a client-mode DataTable of
// 10,000 rows with 8 columns on the render page. Typing one character into
// the search box until the footer shows the count, a click on a sortable
// header until the first row is the sorted one, and Next until the page
// number shows; each beside the same search, sort and slice on plain arrays.
import { launchBrowser, withPage } from '../ui/e2e/support/browser.mjs';
import { buildRenderPage } from '../ui/e2e/support/render-page.mjs';
import { startStaticServer } from '../ui/e2e/support/static-server.mjs';
import { benchGridScreen } from '../ui/e2e/render-page/grid-screens.mjs';

const runs = 9;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const { screen, rows } = benchGridScreen(10000);
// What the page must show: the search's count, the smallest amount among the matches, the second page.
const found = rows.filter((r) => Object.values(r).some((v) => String(v).toLowerCase().includes('7')));
const expected = {
  count: `${found.length} row(s)`,
  first: String(Math.min(...found.map((r) => r.amount).filter((a) => String(a) !== '').map(Number)).toString()),
  page: `Page 2 of ${Math.ceil(found.length / 25)}`,
};
const server = await startStaticServer({ root: (await buildRenderPage()).dir });
const browser = await launchBrowser();
const results = { search: [], sort: [], next: [], arraySearch: [], arraySort: [], arraySlice: [] };

await withPage(browser, async (page) => {
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => window.__render !== undefined);
  for (let run = 0; run < runs; run++) {
    await page.evaluate((s) => window.__render.mount(s, { state: {} }), screen);
    await page.waitForFunction(() => document.body.textContent.includes('10000 row(s)'));
    const times = await page.evaluate(async (expected) => {
      const until = (test) =>
        new Promise((done) => {
          const start = performance.now();
          const check = () => (test() ? done(performance.now() - start) : setTimeout(check, 0));
          check();
        });
      const footer = () => document.querySelector('.border-t span')?.textContent ?? '';
      const input = document.querySelector('input[placeholder="Search..."]');
      let begin = performance.now();
      input.value = '7';
      input.dispatchEvent(new Event('input', { bubbles: true }));
      await until(() => footer() === expected.count);
      const search = performance.now() - begin;

      begin = performance.now();
      [...document.querySelectorAll('thead button')].find((b) => b.textContent.trim().startsWith('amount')).click();
      await until(() => document.querySelector('tbody tr td:nth-child(6)')?.textContent === expected.first);
      const sort = performance.now() - begin;

      begin = performance.now();
      [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Next').click();
      await until(() => [...document.querySelectorAll('.border-t span')].some((s) => s.textContent === expected.page));
      const next = performance.now() - begin;
      return { search, sort, next };
    }, expected);
    const arrays = await page.evaluate((rows) => {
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
    }, rows);
    for (const [key, value] of Object.entries({ ...times, ...arrays })) results[key].push(value);
  }
});
await browser.close();
await server.close();

const line = (name, grid, plain) =>
  console.log(`${name.padEnd(30)} grid ${median(results[grid]).toFixed(1).padStart(7)} ms   plain arrays ${median(results[plain]).toFixed(2).padStart(7)} ms   ratio ${(median(results[grid]) / Math.max(median(results[plain]), 0.01)).toFixed(1)}`);
console.log(`Chromium, 10,000 rows x 8 columns, median of ${runs}`);
line('search one character', 'search', 'arraySearch');
line('sort by a header', 'sort', 'arraySort');
line('next page', 'next', 'arraySlice');
