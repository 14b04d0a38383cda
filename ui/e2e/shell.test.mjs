// The app shell in Chromium, in browser mode against a loopback server that
// answers index.html for unknown paths: route addresses of any depth, the
// public-route gate, navigation, stale loads, icons and the resource error.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, withPage } from './support/browser.mjs';
import { distDir, fixturesDir } from './support/paths.mjs';
import { startStaticServer } from './support/static-server.mjs';

let server;
let browser;
before(async () => {
  server = await startStaticServer({ root: distDir, overlay: `${fixturesDir}/shell` });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const heading = (page) => page.evaluate(() => document.querySelector('#app h1')?.textContent ?? '');
const waitForHeading = (page, text) => page.waitForFunction((t) => document.querySelector('#app h1')?.textContent === t, text);
const navigate = (page, path) => page.evaluate((to) => {
  history.pushState({}, '', to);
  dispatchEvent(new PopStateEvent('popstate'));
}, path);

test('a route address of any depth loads the page and its files from the page folder', async () => {
  await withPage(browser, async (page) => {
    server.requests.length = 0;
    await page.goto(`${server.origin}/shop/orders/42`);
    await waitForHeading(page, 'Sign in');
    // The entry script came from the page folder. (The browser's look-ahead may
    // also ask for it below /shop/orders/ before the base is set; that miss is harmless.)
    assert.ok(server.requests.some((path) => /^\/assets\/index-[\w-]+\.js$/.test(path)), server.requests.join(' '));
    assert.deepEqual(page.errors, []);
  });
});

test('the first address is gated by replacing it; a public one stays with its query', async () => {
  await withPage(browser, async (page) => {
    await page.goto(`${server.origin}/home?x=1`);
    await waitForHeading(page, 'Sign in');
    // The blank start page and this one: the gate replaced the entry instead of adding one.
    assert.deepEqual(await page.evaluate(() => [location.pathname + location.search, history.length]), ['/login', 2]);
    await page.goto(`${server.origin}/login?tab=a`);
    await waitForHeading(page, 'Sign in');
    assert.equal(await page.evaluate(() => location.pathname + location.search), '/login?tab=a');
  });
});

test('route params, the newest of two quick navigations, and the resource error until the next one', async () => {
  await withPage(browser, async (page) => {
    await page.goto(`${server.origin}/login`);
    await waitForHeading(page, 'Sign in');
    server.delays.set('/screens/home.screen.json', 1000);
    await navigate(page, '/home');
    await navigate(page, '/items/a%20b?tab=notes');
    await waitForHeading(page, 'Item a b');
    await page.waitForTimeout(1300);
    assert.equal(await heading(page), 'Item a b');
    server.delays.clear();

    await navigate(page, '/broken');
    await waitForHeading(page, 'Missing broken.screen');
    await navigate(page, '/login');
    await waitForHeading(page, 'Sign in');
  });
});

test('two icons of one name: one request, exactly the checked children', async () => {
  await withPage(browser, async (page) => {
    await page.goto(`${server.origin}/login`);
    await waitForHeading(page, 'Sign in');
    server.requests.length = 0;
    await navigate(page, '/home');
    await page.waitForFunction(() => document.querySelectorAll('#app svg.lucide-dot').length === 2);
    const children = await page.evaluate(() => [...document.querySelectorAll('#app svg.lucide-dot')].map((svg) => [...svg.children].map((c) => c.tagName).join(' ')));
    assert.deepEqual(children, ['path circle', 'path circle']);
    assert.equal(server.requests.filter((path) => path === '/assets/dot.svg').length, 1);
  });
});
