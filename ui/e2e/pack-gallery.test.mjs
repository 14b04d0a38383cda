// The component pack in Chromium: the gallery page (e2e/pack-gallery) mounts
// one instance of every family; it must render without console errors in
// both themes and keep the keyboard behaviour the pack promises.
// PACK_SCREENSHOT_DIR=<folder> also writes screenshots of both themes.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser } from './support/browser.mjs';
import { classOrderCases, classOrderFixture, measureClassOrder } from './support/class-order.mjs';
import { buildPackGallery } from './support/pack-gallery.mjs';
import { startStaticServer } from './support/static-server.mjs';

let server;
let browser;
before(async () => {
  const { dir } = await buildPackGallery();
  server = await startStaticServer({ root: dir });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function withGallery(fn, { width = 1280, height = 900 } = {}) {
  const context = await browser.newContext({ viewport: { width, height } });
  try {
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error' || message.type() === 'warning') problems.push(`${message.type()}: ${message.text()}`);
    });
    await page.goto(`${server.origin}/index.html`);
    await page.waitForSelector('[data-slot="card"]');
    await fn(page);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
}

const activeId = (page) => page.evaluate(() => document.activeElement?.id ?? '');

test('every family renders without console errors, light and dark', async () => {
  await withGallery(async (page) => {
    for (const theme of ['light', 'dark']) {
      if (theme === 'dark') await page.click('#theme-toggle');
      assert.equal(await page.evaluate(() => document.documentElement.classList.contains('dark')), theme === 'dark');
      const slots = new Set(await page.evaluate(() => [...document.querySelectorAll('[data-slot]')].map((e) => e.dataset.slot)));
      for (const slot of ['badge', 'button', 'input', 'textarea', 'card', 'table', 'item', 'input-group', 'checkbox', 'label']) {
        assert.ok(slots.has(slot), `${slot} is missing`);
      }
      for (const slot of ['command', 'tabs', 'select-trigger', 'sidebar', 'form-item', 'carousel', 'calendar', 'toggle-group', 'carousel-indicators']) {
        assert.ok(slots.has(slot), `${slot} is missing`);
      }
      // The palette switches with the class: the card surface follows the theme.
      const surface = await page.evaluate(() => getComputedStyle(document.querySelector('[data-slot="card"]')).backgroundColor);
      assert.equal(surface, theme === 'dark' ? 'rgb(17, 24, 39)' : 'rgb(255, 255, 255)');
      if (process.env.PACK_SCREENSHOT_DIR) {
        await page.waitForTimeout(300);
        await page.screenshot({ path: join(process.env.PACK_SCREENSHOT_DIR, `pack-chromium-${theme}.png`), fullPage: true });
      }
    }
  });
});

test('Tab reaches a button', async () => {
  await withGallery(async (page) => {
    for (let presses = 0; presses < 40 && (await activeId(page)) !== 'primary-button'; presses++) await page.keyboard.press('Tab');
    assert.equal(await activeId(page), 'primary-button');
  });
});

test('a select opens with Enter, arrows move the highlight and Enter picks', async () => {
  await withGallery(async (page) => {
    await page.focus('#plan-select');
    await page.keyboard.press('Enter');
    await page.waitForSelector('[data-slot="select-content"]');
    const highlighted = () => page.evaluate(() => document.querySelector('[data-slot="select-item"][data-highlighted]')?.textContent?.trim());
    assert.equal(await highlighted(), 'Team');
    await page.keyboard.press('ArrowDown');
    assert.equal(await highlighted(), 'Business');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    assert.equal(await highlighted(), 'Starter');
    await page.keyboard.press('Enter');
    await page.waitForSelector('[data-slot="select-content"]', { state: 'detached' });
    assert.match(await page.textContent('#field-state'), /Plan: starter/);
    assert.equal((await page.textContent('#plan-select')).trim(), 'Starter');
  });
});

test('a dialog keeps focus inside and closes with Escape', async () => {
  await withGallery(async (page) => {
    await page.focus('#open-dialog');
    await page.keyboard.press('Enter');
    await page.waitForSelector('[data-slot="dialog-content"]');
    for (let presses = 0; presses < 8; presses++) {
      await page.keyboard.press('Tab');
      assert.ok(await page.evaluate(() => !!document.activeElement?.closest('[data-slot="dialog-content"]')), `focus left after ${presses + 1} tabs`);
    }
    await page.keyboard.press('Escape');
    await page.waitForSelector('[data-slot="dialog-content"]', { state: 'detached' });
    assert.equal(await activeId(page), 'open-dialog');
  });
});

test('the sidebar collapses to icons and comes back with Ctrl+B', async () => {
  await withGallery(async (page) => {
    const state = () => page.getAttribute('[data-slot="sidebar"]', 'data-state');
    assert.equal(await state(), 'expanded');
    await page.click('#sidebar-trigger');
    assert.equal(await state(), 'collapsed');
    assert.equal(await page.getAttribute('[data-slot="sidebar"]', 'data-collapsible'), 'icon');
    await page.keyboard.press('Control+b');
    assert.equal(await state(), 'expanded');
  });
});

test('on a narrow window the sidebar is a sheet that the trigger opens', async () => {
  await withGallery(
    async (page) => {
      assert.equal(await page.$('[data-slot="sidebar"][data-mobile="true"]'), null);
      await page.click('#sidebar-trigger');
      await page.waitForSelector('[data-slot="sidebar"][data-mobile="true"]');
      assert.ok(await page.isVisible('[data-mobile="true"] >> text=Customers'));
      if (process.env.PACK_SCREENSHOT_DIR) {
        await page.waitForTimeout(300);
        await page.screenshot({ path: join(process.env.PACK_SCREENSHOT_DIR, 'pack-chromium-mobile.png') });
      }
      await page.keyboard.press('Escape');
      await page.waitForSelector('[data-slot="sidebar"][data-mobile="true"]', { state: 'detached' });
    },
    { width: 600, height: 800 },
  );
});

test('carousel buttons move the current indicator; a form shows its field error', async () => {
  await withGallery(async (page) => {
    const current = () =>
      page.evaluate(() => [...document.querySelectorAll('[data-slot="carousel-indicators"] button')].findIndex((b) => b.getAttribute('aria-current') === 'true'));
    assert.equal(await current(), 0);
    await page.click('[data-slot="carousel-next"]');
    await page.waitForFunction(() => document.querySelectorAll('[data-slot="carousel-indicators"] button')[1]?.getAttribute('aria-current') === 'true');
    await page.click('[data-slot="carousel-indicators"] button:nth-child(3)');
    await page.waitForFunction(() => document.querySelectorAll('[data-slot="carousel-indicators"] button')[2]?.getAttribute('aria-current') === 'true');
    assert.equal(await current(), 2);

    await page.fill('#gallery-form input[type=email]', 'not-an-address');
    await page.click('#gallery-form [data-slot="form-button"]');
    await page.waitForSelector('#gallery-form >> text=Enter an e-mail address.');
    assert.equal(await page.getAttribute('#gallery-form [data-slot="form-label"]', 'data-fs-error'), '');
    assert.equal(new URL(page.url()).pathname, '/index.html');
  });
});

test('classes that only a screen names take effect at run time, the dark variant included', async () => {
  await withGallery(async (page) => {
    // Put together here, so that no source file names them and the built sheet lacks them.
    const classes = [['bg-[#', '123456]'], ['p-', '7'], ['grid-cols-[1fr', '_2fr]'], ['dark:text-', 'red-500'], ['grid']]
      .map((parts) => parts.join(''))
      .join(' ');
    const styles = await page.evaluate(async (classes) => {
      const box = document.createElement('div');
      box.className = classes;
      document.body.append(box);
      const read = () => {
        const style = getComputedStyle(box);
        return [style.backgroundColor, style.paddingTop, style.gridTemplateColumns.split(' ').length, style.color];
      };
      const before = read();
      // Classes the built sheet has need no compiler and no sheet of their own.
      await window.__styleScreenClasses({ layout: { type: 'div', class: 'flex hover:bg-accent sm:grid-cols-2' } });
      const builtOnly = document.querySelectorAll('style[data-runtime-classes]').length;
      await window.__styleScreenClasses({ layout: { type: 'div', class: classes } });
      const light = read();
      document.documentElement.classList.add('dark');
      const dark = read();
      const runtimeSheets = document.querySelectorAll('style[data-runtime-classes]').length;
      return { before, light, dark, builtOnly, runtimeSheets };
    }, classes);
    assert.deepEqual([styles.builtOnly, styles.runtimeSheets], [0, 1]);
    assert.deepEqual(styles.before.slice(0, 2), ['rgba(0, 0, 0, 0)', '0px']);
    assert.deepEqual(styles.light.slice(0, 3), ['rgb(18, 52, 86)', '28px', 2]);
    assert.notEqual(styles.light[3], styles.dark[3]);
    assert.match(styles.dark[3], /^(oklch\(0\.637 0\.237 25\.331\)|rgb\(251, 44, 54\))$/);
  });
});

test('run-time classes lose and win against built ones on one element exactly as in one build of all of them', async () => {
  await withGallery(async (page) => {
    const result = await page.evaluate(measureClassOrder, classOrderFixture);
    assert.deepEqual(result.builtAlready, []);
    assert.deepEqual(result.styles, classOrderCases);
    assert.equal(result.light, 'rgb(250, 250, 250)');
    assert.equal(result.darkColours[0], result.darkColours[1]);
  });
});
