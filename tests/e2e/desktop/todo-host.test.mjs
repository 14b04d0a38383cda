// The demo's to-do widget in the real desktop host: adding, editing, ticking
// and deleting go through the host's commands into the application's SQLite
// file; the header shows what the host knows of the application.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { clickButton, packDemo, replaceText, sqliteRows, waitForText } from './host-app.mjs';

const ENTER = '\uE007';

let app;
let anonymous;
before(async () => {
  app = await packDemo({ start: '/tasks' });
  // No `appName`, `app.name` or `_meta.configurationId`: the overlay has no id.
  anonymous = await packDemo({ start: '/tasks', edit: (config) => ({ ...config, app: { ...config.app, name: undefined } }) });
});
after(async () => {
  await app?.close();
  await anonymous?.close();
});

// The widget's header, its error line and its items (text input value and check box).
const widget = (session) =>
  session.executeSync(`const section = document.querySelector('section');
    return {
      header: [...section.querySelectorAll('header > *')].map((e) => e.textContent),
      error: section.querySelector('[role=alert]')?.textContent ?? '',
      items: [...section.querySelectorAll('input[type=checkbox]')].map((box) => {
        const input = box.nextElementSibling;
        return { text: input.value, done: box.checked, struck: input.className.includes('line-through') };
      }),
    };`);
const waitForItems = (session, items) =>
  session
    .waitFor(`return JSON.stringify([...document.querySelectorAll('section input[type=checkbox]')].map((box) => [box.nextElementSibling.value, box.checked]))
      === ${JSON.stringify(JSON.stringify(items.map((item) => [item.text, item.done])))}`)
    .catch(async () => assert.deepEqual((await widget(session)).items.map(({ text, done }) => ({ text, done })), items));
const element = async (session, css) => Object.values(await session.waitFor(`return document.querySelector(${JSON.stringify(css)})`, 5000))[0];
const itemInput = (session, n) => element(session, `section > div:last-child > div:nth-child(${n}) input:not([type])`);

// Polls a check on this side (the database file) until it holds.
async function until(check, timeoutMs = 10_000) {
  for (const deadline = Date.now() + timeoutMs; !check(); ) {
    assert.ok(Date.now() < deadline, `timed out waiting for ${check}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

async function add(session, text) {
  await session.type(await element(session, 'section input[placeholder="Neues ToDo..."]'), text);
  await clickButton(session, 'Hinzufuegen');
}

test('adding, editing, ticking and deleting reach the SQLite file; a reload shows what it holds', async () => {
  const stored = () => sqliteRows(app.database('todo'), 'select id, text, is_done from todos order by id');
  await app.run('todo', async (session) => {
    await waitForText(session, 'Noch keine Eintraege vorhanden.');
    assert.deepEqual((await widget(session)).header, ['Quillaron', 'demo']);

    await add(session, 'Milk');
    await waitForItems(session, [{ text: 'Milk', done: false }]);
    await add(session, 'Bread');
    await waitForItems(session, [{ text: 'Milk', done: false }, { text: 'Bread', done: false }]);
    assert.deepEqual(stored(), [
      { id: 1, text: 'Milk', is_done: 0 },
      { id: 2, text: 'Bread', is_done: 0 },
    ]);

    // Enter saves once; the text goes to the file.
    const first = await itemInput(session, 1);
    await replaceText(session, first, `Oat milk${ENTER}`);
    await until(() => stored()[0].text === 'Oat milk');
    await waitForItems(session, [{ text: 'Oat milk', done: false }, { text: 'Bread', done: false }]);

    // An emptied text is refused on leaving the field and nothing is written.
    await replaceText(session, await itemInput(session, 2), '');
    await session.click(await element(session, 'section h2'));
    await waitForText(session, 'Text darf nicht leer sein.');
    assert.deepEqual((await widget(session)).items.map((item) => item.text), ['Oat milk', 'Bread']);
    assert.deepEqual(stored().map((row) => row.text), ['Oat milk', 'Bread']);

    await session.click(await element(session, 'section input[type=checkbox]'));
    await waitForItems(session, [{ text: 'Oat milk', done: true }, { text: 'Bread', done: false }]);
    // The box is ticked by the click itself; the text is struck once the host has answered.
    await session.waitFor(`return document.querySelector('section input[type=checkbox] + input').className.includes('line-through')`);
    assert.deepEqual(stored().map((row) => row.is_done), [1, 0]);

    await session.executeSync('location.reload(); return true;');
    await waitForItems(session, [{ text: 'Oat milk', done: true }, { text: 'Bread', done: false }]);

    await session.click(await element(session, 'section > div:last-child > div:nth-child(2) button'));
    await waitForItems(session, [{ text: 'Oat milk', done: true }]);
    assert.deepEqual(stored(), [{ id: 1, text: 'Oat milk', is_done: 1 }]);
  });
});

test('an overlay without an id: the host names the company, the preview names the application', async () => {
  await anonymous.run('todo', async (session) => {
    await waitForText(session, 'Noch keine Eintraege vorhanden.');
    assert.deepEqual((await widget(session)).header, ['Quillaron', 'Demo-App']);
    await add(session, 'Tea');
    await waitForItems(session, [{ text: 'Tea', done: false }]);
    assert.deepEqual(sqliteRows(anonymous.database('todo'), 'select text from todos'), [{ text: 'Tea' }]);
  });
});
