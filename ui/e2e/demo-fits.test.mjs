// The demo in a window of the desktop's first size, 420 x 320, in Chromium:
// the first screens show their button without scrolling, and on every page
// each control a person uses can be reached: none sticks out sideways past
// the window (outside a box that scrolls sideways), and none is cut by a box
// that hides what overflows it.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser, withPage } from './support/browser.mjs';
import { distDir, uiDir } from './support/paths.mjs';
import { startStaticServer } from './support/static-server.mjs';

const demoDir = join(uiDir, '../examples/demo');
const config = JSON.parse(readFileSync(join(demoDir, 'app.config.json'), 'utf8'));
const paths = config.routes.map((route) => route.path.replace(':id', '1044'));

let work;
let server;
let browser;
before(async () => {
  // Every route public, so each address opens its own page.
  work = mkdtempSync(join(tmpdir(), 'quill-demo-fits-'));
  for (const folder of ['screens', 'data', 'assets']) symlinkSync(join(demoDir, folder), join(work, folder));
  writeFileSync(join(work, 'app.config.json'), JSON.stringify({ ...config, routes: config.routes.map((route) => ({ ...route, auth: 'public' })) }));
  server = await startStaticServer({ root: distDir, overlay: work });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

// Controls that cannot be reached: past the window's right edge without a
// sideways-scrolling box around them, or cut by a box that hides overflow.
const unreachable = () => {
  const controls = [...document.querySelectorAll('#app button, #app input, #app a[href], #app [role="combobox"], #app textarea')];
  const out = [];
  for (const control of controls) {
    const box = control.getBoundingClientRect();
    if (box.width === 0 || box.height === 0) continue;
    // Inside a box that scrolls, the boxes further out clip that box, not the control.
    let scrollsSideways = false;
    let scrollsDown = false;
    for (let up = control.parentElement; up && up !== document.body; up = up.parentElement) {
      const style = getComputedStyle(up);
      const frame = up.getBoundingClientRect();
      if (!scrollsSideways && (style.overflowX === 'hidden' || style.overflowX === 'clip')) {
        if (box.left < frame.left - 1 || box.right > frame.right + 1) out.push(`${control.outerHTML.slice(0, 80)} cut sideways`);
      }
      if (!scrollsDown && (style.overflowY === 'hidden' || style.overflowY === 'clip')) {
        if (box.top < frame.top - 1 || box.bottom > frame.bottom + 1) out.push(`${control.outerHTML.slice(0, 80)} cut below`);
      }
      if (['auto', 'scroll'].includes(style.overflowX)) scrollsSideways = true;
      if (['auto', 'scroll'].includes(style.overflowY)) scrollsDown = true;
    }
    if (!scrollsSideways && box.right > innerWidth + 1) out.push(`${control.outerHTML.slice(0, 80)} past the right edge`);
  }
  return { out, pageWider: document.documentElement.scrollWidth > innerWidth + 1 };
};

test('at 420 x 320 the splash and the sign-in show their button at once, and every page keeps its controls in reach', async () => {
  await withPage(browser, async (page) => {
    await page.setViewportSize({ width: 420, height: 320 });
    for (const [path, button] of [['/splash', 'Continue'], ['/login', 'Sign in']]) {
      await page.goto(`${server.origin}${path}`);
      const found = page.locator('#app button', { hasText: button });
      await found.waitFor();
      const box = await found.boundingBox();
      assert.ok(box.y + box.height <= 320 && box.x >= 0 && box.x + box.width <= 420, `${path}: ${button} at ${JSON.stringify(box)}`);
    }
    for (const path of paths) {
      await page.goto(`${server.origin}${path}`);
      await page.waitForFunction(() => document.querySelector('#app')?.textContent.trim().length > 0);
      await page.waitForTimeout(400);
      assert.deepEqual(await page.evaluate(unreachable), { out: [], pageWider: false }, path);
    }
  });
});
