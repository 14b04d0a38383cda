// The rich Markdown editor inside the desktop window's web engine: the widget
// page (ui/e2e/widget-page) is served from a loopback server and opened in the
// runtime's own view, where the editor loads, takes typing and saves.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { startStaticServer } from '../../../ui/e2e/support/static-server.mjs';
import { buildWidgetPage } from '../../../ui/e2e/support/widget-page.mjs';
import { withSession } from './webdriver.mjs';

let server;
before(async () => {
  server = await startStaticServer({ root: await buildWidgetPage() });
});
after(async () => {
  await server?.close();
});

const CONTROL = '\uE009';
const keys = (session, ...sequence) =>
  session.command('POST', '/actions', {
    actions: [
      {
        type: 'key',
        id: 'keyboard',
        actions: [...sequence.map((value) => ({ type: 'keyDown', value })), ...sequence.reverse().map((value) => ({ type: 'keyUp', value }))],
      },
    ],
  });
const events = (session, name) =>
  session.executeSync('return window.__widgets.events.filter(([e]) => e === arguments[0]).map(([, p]) => p);', name);

test('the rich editor loads, edits, reports dirty and saves on Ctrl+S in the desktop view', async () => {
  await withSession({}, async (session) => {
    await session.navigate(`${server.origin}/index.html`);
    await session.waitFor('return window.__widgets !== undefined');
    await session.executeSync("window.__widgets.mount('MarkdownEditor', { value: 'Hello', savedValue: 'Hello' });");
    await session.waitFor(
      `return !!document.querySelector('.markdown-crepe-editor .ProseMirror[contenteditable="true"]') &&
              !document.body.textContent.includes('Loading editor...')`,
      30_000,
    );
    assert.equal(await session.executeSync("return document.querySelector('.markdown-editor').dataset.engine"), 'crepe');

    const paragraph = await session.findElement('.ProseMirror p');
    await session.click(paragraph);
    await session.executeSync(
      `const p = document.querySelector('.ProseMirror p');
       const range = document.createRange(); range.selectNodeContents(p); range.collapse(false);
       const selection = getSelection(); selection.removeAllRanges(); selection.addRange(range);`,
    );
    await keys(session, '!');
    await session.waitFor("return window.__widgets.events.some(([e, p]) => e === 'dirtyChange' && p.dirty)", 10_000);
    assert.equal((await events(session, 'valueChange')).at(-1), 'Hello!\n');

    await keys(session, CONTROL, 's');
    await session.waitFor("return window.__widgets.events.some(([e]) => e === 'save')", 10_000);
    const [save] = await events(session, 'save');
    assert.deepEqual([save.markdown, save.dirty], ['Hello!\n', true]);
  });
});
