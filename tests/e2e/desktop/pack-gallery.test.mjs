// The component pack inside the desktop host's web view: the gallery page
// (ui/e2e/pack-gallery) is loaded into the host's own page, must render every
// family without errors in both themes, and classes that only a screen names
// must take effect, ordered among the built ones as in one build.
// PACK_SCREENSHOT_DIR=<folder> also writes screenshots.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, test } from 'node:test';

import { classOrderCases, classOrderFixture, measureClassOrder } from '../../../ui/e2e/support/class-order.mjs';
import { buildPackGallery } from '../../../ui/e2e/support/pack-gallery.mjs';
import { withSession } from './webdriver.mjs';

let gallery;
before(async () => {
  gallery = await buildPackGallery();
});

async function screenshot(session, name) {
  if (!process.env.PACK_SCREENSHOT_DIR) return;
  const png = await session.command('GET', '/screenshot');
  writeFileSync(join(process.env.PACK_SCREENSHOT_DIR, name), Buffer.from(png, 'base64'));
}

test('every family renders in the web view without errors, light and dark; run-time classes apply', async () => {
  await withSession({}, async (session) => {
    // The bare runtime has no configuration: let its page settle on its message first.
    await session.waitFor('return document.readyState === "complete" && !!document.getElementById("app")?.textContent.trim()');
    await session.command('POST', '/window/rect', { width: 1280, height: 860 }).catch(() => {});
    await session.executeSync(`
      window.__problems = [];
      addEventListener('error', (event) => __problems.push('error: ' + event.message));
      addEventListener('unhandledrejection', (event) => __problems.push('rejection: ' + String(event.reason)));
      for (const level of ['error', 'warn']) {
        const original = console[level].bind(console);
        console[level] = (...args) => { __problems.push(level + ': ' + args.map(String).join(' ')); original(...args); };
      }`);
    // As a page script: code run inside a WebDriver evaluation orders its
    // microtasks differently from the page's own scripts.
    await session.executeSync(
      'const script = document.createElement("script"); script.textContent = arguments[0]; document.head.append(script); return true;',
      gallery.source,
    );
    await session.waitFor('return document.querySelectorAll(\'[data-slot="card"]\').length > 0');

    const slots = await session.executeSync('return [...new Set([...document.querySelectorAll("[data-slot]")].map((e) => e.dataset.slot))];');
    for (const slot of ['badge', 'button', 'card', 'table', 'item', 'input-group', 'checkbox', 'command', 'tabs', 'select-trigger', 'sidebar', 'form-item', 'carousel', 'calendar', 'toggle-group']) {
      assert.ok(slots.includes(slot), `${slot} is missing`);
    }
    await new Promise((resolve) => setTimeout(resolve, 400));
    await screenshot(session, 'pack-desktop-light.png');
    await session.executeSync('document.getElementById("theme-toggle").click(); return true;');
    const surface = await session.executeSync('return getComputedStyle(document.querySelector("[data-slot=card]")).backgroundColor;');
    assert.equal(surface, 'rgb(17, 24, 39)');
    await new Promise((resolve) => setTimeout(resolve, 400));
    await screenshot(session, 'pack-desktop-dark.png');

    const classes = [['bg-[#', '123456]'], ['p-', '7'], ['grid-cols-[1fr', '_2fr]'], ['dark:text-', 'red-500'], ['grid']]
      .map((parts) => parts.join(''))
      .join(' ');
    const styles = await session.executeAsync(
      `const [classes, done] = arguments;
       const box = document.createElement('div');
       box.className = classes;
       document.body.append(box);
       const read = () => { const s = getComputedStyle(box); return [s.backgroundColor, s.paddingTop, s.gridTemplateColumns.split(' ').length, s.color]; };
       const before = read();
       window.__styleScreenClasses({ layout: { class: classes } }).then(() => done({ before, after: read() }));`,
      classes,
    );
    assert.deepEqual(styles.before.slice(0, 2), ['rgba(0, 0, 0, 0)', '0px']);
    assert.deepEqual(styles.after.slice(0, 3), ['rgb(18, 52, 86)', '28px', 2]);
    assert.notEqual(styles.after[3], styles.before[3]);

    // Built and run-time classes on one element, as in one build of all of them.
    await session.executeSync('document.documentElement.classList.remove("dark"); return true;');
    const order = await session.executeAsync(`(${measureClassOrder})(arguments[0]).then(arguments[1]);`, classOrderFixture);
    assert.deepEqual(order.builtAlready, []);
    assert.deepEqual(order.styles, classOrderCases);
    assert.equal(order.light, 'rgb(250, 250, 250)');
    assert.equal(order.darkColours[0], order.darkColours[1]);
    assert.deepEqual(await session.executeSync('return window.__problems;'), []);
  });
});
