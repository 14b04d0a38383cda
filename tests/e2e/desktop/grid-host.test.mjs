// The demo's to-do grid in the real desktop host: rows created, edited and
// deleted through the grid reach the application's SQLite file through the
// host's commands, and the grid drawn again after a reload shows them.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { clickButton, packDemo, replaceText, sqliteRows, waitForText } from './host-app.mjs';

let app;
before(async () => {
  app = await packDemo({ start: '/grid' });
});
after(async () => {
  await app?.close();
});

// The to-do grid is the first table of the page.
const shownRows = (session) =>
  session.executeSync(`return [...document.querySelector('table').querySelectorAll('tbody tr')]
    .map((row) => [...row.querySelectorAll('td')].slice(0, 2).map((cell) => cell.querySelector('input')?.value ?? cell.textContent.trim()));`);
// Until the grid shows these rows; when it does not, the failure shows what it shows.
const waitForRows = (session, rows) =>
  session
    .waitFor(`return JSON.stringify([...document.querySelector('table').querySelectorAll('tbody tr')]
      .map((row) => [...row.querySelectorAll('td')].slice(0, 2).map((cell) => cell.textContent.trim()))) === ${JSON.stringify(JSON.stringify(rows))}`)
    .catch(async () => assert.deepEqual(await shownRows(session), rows));
// An element of the to-do grid, found by a selector inside it once it is there.
async function inGrid(session, css) {
  const find = `return document.querySelector('table').querySelector(${JSON.stringify(css)})`;
  const found = await session.waitFor(find, 5000).catch(() => null);
  assert.ok(found, `no ${css} in the to-do grid`);
  return Object.values(found)[0];
}
const click = async (session, css) => session.click(await inGrid(session, css));
const stored = () => sqliteRows(app.database('grid'), 'select id, text, is_done from todos order by id');

async function create(session, text) {
  await clickButton(session, 'New to-do');
  const input = await inGrid(session, 'tbody tr:first-child input[aria-label="Text"]');
  await session.type(input, text);
  await click(session, 'tbody tr:first-child button[aria-label="Save"]');
}

test('the to-do grid creates, edits and deletes rows of the database; the reloaded grid shows them', async () => {
  await app.run('grid', async (session) => {
    await waitForRows(session, [['No results.']]);

    // An empty text is refused on the page; nothing is sent.
    await clickButton(session, 'New to-do');
    await click(session, 'tbody tr:first-child button[aria-label="Save"]');
    await waitForText(session, 'Text is required.');
    await click(session, 'tbody tr:first-child button[aria-label="Cancel"]');

    await create(session, 'Milk');
    await waitForRows(session, [['1', 'Milk']]);
    await create(session, 'Bread');
    await waitForRows(session, [['1', 'Milk'], ['2', 'Bread']]);
    assert.deepEqual(stored(), [
      { id: 1, text: 'Milk', is_done: 0 },
      { id: 2, text: 'Bread', is_done: 0 },
    ]);

    await click(session, 'tbody tr:first-child button[aria-label="Edit"]');
    const input = await inGrid(session, 'tbody tr:first-child input[aria-label="Text"]');
    await replaceText(session, input, 'Oat milk');
    await click(session, 'tbody tr:first-child button[aria-label="Save"]');
    await waitForRows(session, [['1', 'Oat milk'], ['2', 'Bread']]);
    assert.deepEqual(stored().map((row) => row.text), ['Oat milk', 'Bread']);

    // Delete asks first; Abort keeps the row, the second Delete removes it.
    await click(session, 'tbody tr:nth-child(2) button[aria-label="Delete"]');
    await click(session, 'tbody tr:nth-child(2) button[aria-label="Abort"]');
    await click(session, 'tbody tr:nth-child(2) button[aria-label="Delete"]');
    await click(session, 'tbody tr:nth-child(2) button[aria-label="Delete"]');
    await waitForRows(session, [['1', 'Oat milk']]);
    assert.deepEqual(stored(), [{ id: 1, text: 'Oat milk', is_done: 0 }]);

    await session.executeSync('location.reload(); return true;');
    await session.waitFor('return document.readyState === "complete"');
    await waitForRows(session, [['1', 'Oat milk']]);
    assert.deepEqual(await shownRows(session), [['1', 'Oat milk']]);

    // Sorted by id descending, a new row (its id still empty) is edited first, not last.
    await click(session, 'thead button');
    await clickButton(session, 'New to-do');
    await inGrid(session, 'tbody tr:first-child input[aria-label="Text"]');
    await click(session, 'tbody tr:first-child button[aria-label="Cancel"]');
    await waitForRows(session, [['1', 'Oat milk']]);
  });

  // A new window of the application reads the same file.
  await app.run('grid', async (session) => {
    await waitForRows(session, [['1', 'Oat milk']]);
  });
});
