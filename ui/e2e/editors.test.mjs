// The Markdown and code editors in Chromium: the rich editor's chunks load
// only when it mounts, editing reaches the screen's callbacks, and a failed
// load leaves a working source editor.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launchBrowser, withPage } from './support/browser.mjs';
import { startStaticServer } from './support/static-server.mjs';
import { richEditorMarkers, staticallyReachable } from './support/static-imports.mjs';
import { buildWidgetPage } from './support/widget-page.mjs';

let server;
let browser;
let pageDir;
before(async () => {
  pageDir = await buildWidgetPage();
  server = await startStaticServer({ root: pageDir });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const editorChunk = /\/assets\/(crepe-editor|utils)-[\w-]{8}\.js$/;

async function openWidget(page, name, props) {
  const requests = [];
  page.on('request', (request) => requests.push(new URL(request.url()).pathname));
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => window.__widgets !== undefined);
  await page.evaluate(([widget, initial]) => window.__widgets.mount(widget, initial), [name, props]);
  return requests;
}

const events = (page, name) => page.evaluate((wanted) => window.__widgets.events.filter(([event]) => event === wanted).map(([, payload]) => payload), name);

async function waitForEvents(page, name, count) {
  await page.waitForFunction(([wanted, n]) => window.__widgets.events.filter(([event]) => event === wanted).length >= n, [name, count]);
  return events(page, name);
}

test('the editors reach the rich editor only through lazy imports', () => {
  const files = staticallyReachable(pageDir);
  assert.ok(files.some((file) => /index-[\w-]{8}\.js$/.test(file)), 'no entry script');
  for (const file of files) assert.doesNotMatch(readFileSync(join(pageDir, file), 'utf8'), richEditorMarkers, file);
});

test('source mode fetches no editor chunk, previews escaped text and ignores document commands', async () => {
  await withPage(browser, async (page) => {
    const requests = await openWidget(page, 'MarkdownEditor', { engine: 'source', value: '# T\n\nA **b** and `c` <i>' });
    await page.evaluate(() => window.__widgets.update({ command: { id: 1, type: 'replaceAll', markdown: 'gone' } }));
    assert.equal(await page.inputValue('textarea'), '# T\n\nA **b** and `c` <i>');
    assert.equal(await page.innerHTML('[data-markdown-preview]'), '<h1>T</h1><p>A <strong>b</strong> and <code>c</code> &lt;i&gt;</p>');
    // Only the page's entry script and style sheet: the editor, its views' runtime and its styles stay unfetched.
    assert.deepEqual(
      requests.filter((path) => path.startsWith('/assets/')).map((path) => path.replace(/-[\w-]{8}\.(js|css)$/, '.$1')).sort(),
      ['/assets/index.css', '/assets/index.js'],
    );
    assert.deepEqual(page.errors, []);
  });
});

test('the rich editor loads its own chunks on mount, edits, tracks dirty and saves on Ctrl+S inside only', async () => {
  await withPage(browser, async (page) => {
    const requests = await openWidget(page, 'MarkdownEditor', { value: 'Hello', savedValue: 'Hello' });
    await page.waitForSelector('.markdown-crepe-editor .ProseMirror[contenteditable="true"]');
    await page.waitForFunction(() => !document.body.textContent.includes('Loading editor...'));
    assert.deepEqual(
      requests.filter((path) => editorChunk.test(path)).map((path) => path.replace(/-[\w-]{8}\.js$/, '')).sort(),
      ['/assets/crepe-editor', '/assets/utils'],
    );
    assert.deepEqual(await events(page, 'dirtyChange'), [{ value: false, dirty: false, markdown: 'Hello' }]);

    await page.click('.ProseMirror p');
    await page.keyboard.press('End');
    await page.keyboard.type('!');
    assert.deepEqual((await waitForEvents(page, 'dirtyChange', 2)).at(-1), { value: true, dirty: true, markdown: 'Hello!\n' });
    await page.keyboard.press('Backspace');
    const dirty = await waitForEvents(page, 'dirtyChange', 3);
    assert.deepEqual(dirty.slice(1).map((change) => change.dirty), [true, false]);
    assert.deepEqual((await events(page, 'valueChange')).at(-1), 'Hello\n');

    await page.evaluate(() => window.addEventListener('keydown', (event) => (window.__prevented = event.defaultPrevented)));
    await page.keyboard.press('Control+s');
    const [save] = await waitForEvents(page, 'save', 1);
    assert.equal(save.markdown, 'Hello\n');
    assert.equal(save.dirty, false);
    assert.equal(await page.evaluate(() => window.__prevented), true);

    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Control+s');
    assert.equal((await events(page, 'save')).length, 1);
    assert.deepEqual(page.errors, []);
  });
});

test('a command runs once per identity', async () => {
  await withPage(browser, async (page) => {
    await openWidget(page, 'MarkdownEditor', { value: '' });
    await page.waitForSelector('.markdown-crepe-editor .ProseMirror');
    await page.waitForFunction(() => !document.body.textContent.includes('Loading editor...'));
    const send = (command) => page.evaluate((next) => window.__widgets.update({ command: next }), command);
    await send({ id: 1, type: 'append', markdown: 'x' });
    await send({ id: 1, type: 'append', markdown: 'x' });
    assert.equal(await page.textContent('.ProseMirror'), 'x');
    await send({ id: 2, type: 'append', markdown: '**y**' });
    assert.deepEqual(await page.$$eval('.ProseMirror > p', (paragraphs) => paragraphs.map((p) => p.innerHTML)), ['x', '<strong>y</strong>']);
    assert.deepEqual((await events(page, 'valueChange')).at(-1), 'x\n\n**y**\n');
  });
});

test('a failed load leaves the source editor with a notice', async () => {
  await withPage(browser, async (page) => {
    await page.route(/crepe-editor-[^/]*\.js$/, (route) => route.abort());
    await openWidget(page, 'MarkdownEditor', { value: 'Kept' });
    await page.waitForSelector('[data-engine="source"] textarea');
    assert.equal(await page.inputValue('textarea'), 'Kept');
    assert.match(await page.textContent('.markdown-editor'), /Crepe editor could not be loaded\. Source mode is active\./);
  });
});

test('the code editor reports the browser parser messages', async () => {
  await withPage(browser, async (page) => {
    await openWidget(page, 'CodeEditor', { language: 'xml', value: '<a><b></a>' });
    assert.equal(await page.getAttribute('textarea', 'aria-invalid'), 'true');
    assert.notEqual((await page.textContent('[data-validation]')).trim(), '');
    await page.fill('textarea', '{"a":1,}');
    await page.evaluate(() => window.__widgets.update({ language: 'json' }));
    assert.notEqual((await page.textContent('[data-validation]')).trim(), '');
    assert.deepEqual(await events(page, 'valueChange'), ['{"a":1,}']);
  });
});
