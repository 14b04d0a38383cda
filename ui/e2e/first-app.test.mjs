// A first application, as the authoring guide builds it (docs/examples/
// stockroom), in Chromium from a plain web server: its grid draws the search
// box's icon although the application ships no such file, it leaves no gap
// under its toolbar and does not cut a narrow filter's text, and screen files
// that another origin will not hand to the page are reported as a failed
// fetch with their address, not as files that do not exist.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser, withPage } from './support/browser.mjs';
import { distDir, uiDir } from './support/paths.mjs';
import { gridLook } from './support/grid-look.mjs';
import { startStaticServer } from './support/static-server.mjs';

const appDir = join(uiDir, '..', 'docs', 'examples', 'stockroom');

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

async function signIn(page, origin) {
  await page.goto(`${origin}/login`);
  await page.waitForFunction(() => document.body.textContent.includes('Sign in to Stockroom'));
  await page.fill('#user', 'Ada');
  await page.click('button[type="submit"]');
}

test('the grid draws its search icon from the page itself; the application has no file for it', async () => {
  const server = await startStaticServer({ root: distDir, overlay: appDir });
  try {
    await withPage(browser, async (page) => {
      await signIn(page, server.origin);
      await page.waitForFunction(() => document.querySelector('#app svg.lucide-search')?.children.length > 0);
      assert.equal(await page.evaluate(() => document.querySelector('#app h1')?.textContent), 'Products');
      assert.ok(!server.requests.some((path) => path.includes('search.svg')), server.requests.join(' '));
      assert.deepEqual(page.errors, []);
    });
  } finally {
    await server.close();
  }
});

for (const [width, height] of [[420, 320], [1280, 800]]) {
  test(`the grid at ${width} x ${height}: no band between the toolbar and the table head, a narrow column's filter text not cut`, async () => {
    const server = await startStaticServer({ root: distDir, overlay: appDir });
    try {
      await withPage(browser, async (page) => {
        await page.setViewportSize({ width, height });
        await signIn(page, server.origin);
        await page.waitForSelector('#app thead [data-slot="select-trigger"]');
        assert.deepEqual(await page.evaluate(gridLook), { band: 0, text: 'Any category', cut: false });
      });
    } finally {
      await server.close();
    }
  });
}

test('screen files that another origin serves without CORS are reported as a failed fetch with their address', async () => {
  const files = await startStaticServer({ root: appDir });
  const work = mkdtempSync(join(tmpdir(), 'quill-first-app-'));
  const config = JSON.parse(readFileSync(join(appDir, 'app.config.json'), 'utf8'));
  writeFileSync(join(work, 'app.config.json'), JSON.stringify({ ...config, webserver: { baseUrl: files.origin } }));
  const server = await startStaticServer({ root: distDir, overlay: work });
  try {
    await withPage(browser, async (page) => {
      await page.goto(`${server.origin}/login`);
      await page.waitForFunction(() => document.body.textContent.includes('could not be fetched'));
      const text = await page.evaluate(() => document.querySelector('#app').textContent);
      assert.match(text, new RegExp(`could not be fetched \\(GET ${files.origin}/screens/[a-z-]+\\.screen\\.json failed: Failed to fetch \\(`));
      assert.doesNotMatch(text, /Available: \[/);
    });
  } finally {
    await server.close();
    await files.close();
    rmSync(work, { recursive: true, force: true });
  }
});
