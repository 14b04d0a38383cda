// Run by bench/bench-editors: the widget page (ui/e2e/widget-page) built with
// code splitting and measured in Chromium, and in the runtime's own web view
// (the automation build under Xvfb). Medians; asserts nothing.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

import { launchBrowser, withPage } from '../ui/e2e/support/browser.mjs';
import { startStaticServer } from '../ui/e2e/support/static-server.mjs';
import { buildWidgetPage } from '../ui/e2e/support/widget-page.mjs';
import { automationBinary, withSession } from '../tests/e2e/desktop/webdriver.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

const dir = await buildWidgetPage();
const assets = join(dir, 'assets');
for (const [label, pattern] of [
  ['editor chunk', /^crepe-editor-.*\.js$/],
  ['editor style sheet', /^crepe-editor-.*\.css$/],
  ['utility chunk', /^utils-.*\.js$/],
]) {
  for (const file of readdirSync(assets).filter((name) => pattern.test(name))) {
    const bytes = readFileSync(join(assets, file));
    const brotli = brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    console.log(`${label} ${file}: ${kb(bytes.length)} raw, ${kb(brotli)} Brotli`);
  }
}

// Milliseconds from mounting a MarkdownEditor to its ready rich editor (run in the page).
const mountToReady = `
  const begin = performance.now();
  window.__widgets.mount('MarkdownEditor', { value: '# Notes\\n\\nSome **text**.' });
  while (!document.querySelector('.markdown-crepe-editor .ProseMirror') || document.body.textContent.includes('Loading editor...'))
    await new Promise((resolve) => setTimeout(resolve, 1));
  const elapsed = performance.now() - begin;
  window.__widgets.unmount();
  return elapsed;`;

const server = await startStaticServer({ root: dir });
const browser = await launchBrowser();
try {
  // Mount to ready: a fresh page each run, so the chunks are fetched and compiled each time.
  const cold = [];
  const warm = [];
  for (let run = 0; run < 7; run++) {
    await withPage(browser, async (page) => {
      await page.goto(`${server.origin}/index.html`);
      await page.waitForFunction(() => window.__widgets !== undefined);
      for (const times of [cold, warm]) times.push(await page.evaluate(`(async () => { ${mountToReady} })()`));
    });
  }
  console.log(`Chromium, mount to ready rich editor: first mount median ${median(cold).toFixed(1)} ms, later mount ${median(warm).toFixed(1)} ms (7 runs)`);

  await withPage(browser, async (page) => {
    await page.goto(`${server.origin}/index.html`);
    await page.waitForFunction(() => window.__widgets !== undefined);
    const text = Array.from({ length: 10_000 }, (_, index) => `line ${index + 1}: {"key": ${index}}`).join('\n');
    await page.evaluate((value) => window.__widgets.mount('CodeEditor', { value, language: 'json' }), text);
    // The widget's share of a keystroke: from the input event (a capturing
    // window listener runs first) to the moment the callback ran and the gutter
    // shows the new count (a bubbling window listener runs after the widget's).
    // The browser's own text insertion (beforeinput to input) is reported beside it.
    await page.evaluate(() => {
      const area = document.querySelector('textarea');
      const gutter = document.querySelector('[data-gutter]');
      window.__keystrokes = [];
      let typed = 0;
      let begin = 0;
      let seen = 0;
      area.addEventListener('beforeinput', () => (typed = performance.now()));
      window.addEventListener(
        'input',
        () => {
          begin = performance.now();
          seen = window.__widgets.events.length;
        },
        true,
      );
      window.addEventListener('input', () => {
        window.__widgets.flush();
        const lines = area.value.split('\n').length;
        const updated = window.__widgets.events.length === seen + 1 && gutter.textContent.endsWith(`\n${lines}`);
        window.__keystrokes.push(updated ? [performance.now() - begin, begin - typed] : [Number.NaN, 0]);
      });
      area.focus();
      area.setSelectionRange(area.value.length, area.value.length);
    });
    for (let i = 0; i < 21; i++) {
      await page.keyboard.press('x');
      await page.keyboard.press('Enter');
    }
    const times = await page.evaluate(() => window.__keystrokes);
    if (times.length !== 42 || times.some(([widget]) => Number.isNaN(widget))) throw new Error(`keystrokes not measured: ${times}`);
    const result = {
      character: times.filter((_, i) => i % 2 === 0).map(([widget]) => widget),
      newline: times.filter((_, i) => i % 2 === 1).map(([widget]) => widget),
      browser: times.map(([, browser]) => browser),
    };
    console.log(
      `Chromium, CodeEditor with 10,000 lines (JSON check on), one keystroke to gutter and callback: ` +
        `character median ${median(result.character).toFixed(2)} ms, line break median ${median(result.newline).toFixed(2)} ms (21 each); ` +
        `the browser's own insertion before it: median ${median(result.browser).toFixed(2)} ms`,
    );
  });

  if (existsSync(automationBinary)) {
    const cold = [];
    const warm = [];
    await withSession({}, async (session) => {
      for (let run = 0; run < 5; run++) {
        await session.navigate(`${server.origin}/index.html?run=${run}`);
        await session.waitFor('return window.__widgets !== undefined');
        for (const times of [cold, warm])
          times.push(await session.executeAsync(`const done = arguments[0]; (async () => { ${mountToReady} })().then(done, (e) => done(String(e)));`));
      }
    });
    console.log(`desktop view, mount to ready rich editor: first mount median ${median(cold).toFixed(1)} ms, later mount ${median(warm).toFixed(1)} ms (5 runs)`);
  } else {
    console.log('desktop view: no automation build, skipped');
  }
} finally {
  await browser.close();
  await server.close();
}
