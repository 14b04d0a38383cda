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
