// The demo application in Chromium, browser mode: every route it declares
// draws its screen without a resource error or a page error, so a screen
// file that no longer passes the configuration checks (a resource or an
// icon it names but does not ship) is caught here and not in `make run`.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser, withPage } from './support/browser.mjs';
import { distDir, uiDir } from './support/paths.mjs';
import { startStaticServer } from './support/static-server.mjs';

const demoDir = join(uiDir, '../examples/demo');
const config = JSON.parse(readFileSync(join(demoDir, 'app.config.json'), 'utf8'));
// "/broken" is the demo's deliberately missing page.
const paths = config.routes.map((route) => route.path.replace(':id', '7')).filter((path) => path !== '/broken');

let server;
let browser;
before(async () => {
  server = await startStaticServer({ root: distDir, overlay: demoDir });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test('every route of the demo draws its screen without a resource error', async () => {
  await withPage(browser, async (page) => {
    await page.addInitScript(() => {
      window.__routeEvents = [];
      window.__resourceErrors = [];
      addEventListener('orvex:debug-log', (event) => {
        if (event.detail?.actionId === 'screen:route') window.__routeEvents.push(event.detail);
      });
      addEventListener('orvex:resource-load-error', (event) => window.__resourceErrors.push(String(event.detail?.message ?? event.detail)));
    });
    const consoleErrors = [];
    page.on('console', (message) => {
      // Misses of the configuration's candidate addresses are part of the search.
      if (message.type() === 'error' && !message.text().startsWith('Failed to load resource')) consoleErrors.push(message.text());
    });
    await page.goto(`${server.origin}/splash`);
    for (const path of paths) {
      await page.evaluate((to) => {
        history.pushState({}, '', to);
        dispatchEvent(new PopStateEvent('popstate'));
      }, path);
      // Drawn, or failed: a route that cannot load says so on the console.
      await page.waitForFunction(
        (to) => window.__routeEvents.some((entry) => entry.phase === 'frame-after-state' && entry.params?.path === to),
        path,
        { timeout: 20_000 },
      ).catch(() => {});
      // Widgets raise a missing icon or resource after their first frame.
      await page.waitForTimeout(300);
      assert.deepEqual({ resourceErrors: await page.evaluate(() => window.__resourceErrors), consoleErrors }, { resourceErrors: [], consoleErrors: [] }, path);
    }
    assert.deepEqual(page.errors, []);
  });
});

// Every text the page puts into the document, text node by text node, from
// its first paint on, until the wanted screen has drawn its first frame.
function watchTextsUntilDrawn() {
  window.__textsBefore = [];
  window.__drawn = new Set();
  const note = (node) => {
    const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
    // What the page's markup carries for its scripts (the class list) is not drawn.
    if (window.__drawn.size > 0 || !element || !document.body?.contains(element) || element.closest('script, style, template')) return;
    const walker = document.createTreeWalker(node, NodeFilter.SHOW_TEXT);
    for (let text = node.nodeType === Node.TEXT_NODE ? node : walker.nextNode(); text; text = walker.nextNode()) {
      if (text.data.trim()) window.__textsBefore.push(text.data.trim());
    }
  };
  new MutationObserver((records) => {
    for (const record of records) {
      if (record.type === 'characterData') note(record.target);
      for (const node of record.addedNodes) note(node);
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
  addEventListener('orvex:debug-log', (event) => {
    const point = event.detail;
    if (point?.actionId === 'screen:render' && point.phase === 'screen-frame') window.__drawn.add(point.params?.screenId);
  });
}

// What the screen engine and the shell draw for a screen they cannot show.
const errorText = /^(Missing screen|Recursive screen include|Recursive slot screen|Screen renderer context|Configuration could not|Failed)|was not found|could not be loaded/;

test('the start and a navigation draw nothing but the next screen on the way', async () => {
  await withPage(browser, async (page) => {
    await page.addInitScript(watchTextsUntilDrawn);
    await page.goto(`${server.origin}/splash`);
    await page.waitForFunction(() => window.__drawn.has('splash'), null, { timeout: 20_000 });
    const atStart = await page.evaluate(() => window.__textsBefore);
    assert.deepEqual(atStart.filter((text) => errorText.test(text)), [], 'while starting');

    // From one page of the sidebar to another: the chrome stays, the content
    // area shows nothing until the next screen is drawn.
    for (const [path, screenId] of [['/about', 'about'], ['/orders', 'orders']]) {
      await page.evaluate((to) => {
        window.__textsBefore = [];
        window.__drawn.clear();
        history.pushState({}, '', to);
        dispatchEvent(new PopStateEvent('popstate'));
      }, path);
      await page.waitForFunction((id) => window.__drawn.has(id), screenId, { timeout: 20_000 });
      const texts = await page.evaluate(() => window.__textsBefore);
      assert.deepEqual(texts.filter((text) => errorText.test(text)), [], path);
    }
    assert.deepEqual(page.errors, []);
  });
});
