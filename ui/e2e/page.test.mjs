// The built page (ui/dist) in Chromium, served the way the host serves it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchBrowser, withPage } from './support/browser.mjs';
import { distDir } from './support/paths.mjs';
import { startStaticServer } from './support/static-server.mjs';

let server;
let browser;
before(async () => {
  server = await startStaticServer({ root: distDir });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

test('the page mounts at the root and on a route path, without page errors', async () => {
  // A route path has no file: the server answers index.html, as the host does.
  for (const path of ['/', '/orders']) {
    await withPage(browser, async (page) => {
      const response = await page.goto(server.origin + path);
      assert.equal(response.status(), 200);
      await page.waitForFunction(() => document.getElementById('app')?.childElementCount > 0);
      assert.deepEqual(page.errors, [], path);
    });
  }
});

test('an unknown file is 404, not the page', async () => {
  const response = await fetch(`${server.origin}/assets/missing.js`);
  assert.equal(response.status, 404);
});

test('the class list in index.html names exactly the classes the page\'s built sheet styles', async () => {
  await withPage(browser, async (page) => {
    await page.goto(`${server.origin}/`);
    const { listed, walked } = await page.evaluate(() => {
      const classInSelector = /\.((?:\\.|[\w-])+)/g;
      const walked = new Set();
      const collect = (rules) => {
        for (const rule of rules) {
          if (typeof rule.selectorText === 'string') {
            for (const match of rule.selectorText.matchAll(classInSelector)) walked.add(match[1].replace(/\\(.)/g, '$1'));
          }
          if (rule.cssRules) collect(rule.cssRules);
        }
      };
      for (const sheet of document.styleSheets) if (sheet.ownerNode?.tagName === 'LINK') collect(sheet.cssRules);
      return { listed: JSON.parse(document.getElementById('built-class-names').textContent).sort(), walked: [...walked].sort() };
    });
    assert.ok(listed.length > 100, `${listed.length} classes listed`);
    assert.deepEqual(listed, walked);
  });
});
