// The demo's to-do widget in the desktop host with 1,000 to-dos (run by
// bench/bench-todo-host; reports, never asserts): typing a text and clicking
// the add button until the list shows the new item, beside the host's own
// round trips that the add waits for (the add action, and reading the 1,000
// rows back).
import { existsSync } from 'node:fs';

import { packDemo } from '../tests/e2e/desktop/host-app.mjs';
import { automationBinary } from '../tests/e2e/desktop/webdriver.mjs';

const items = 1000;
const runs = 9;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Runs in the page: one add through the widget, timed until its input shows the text.
async function timeAdd(text) {
  const section = document.querySelector('section');
  const field = section.querySelector('input[placeholder="Neues ToDo..."]');
  const button = [...section.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Hinzufuegen');
  const shown = () => [...section.querySelectorAll('input:not([type])')].at(-1)?.value === text;
  const begin = performance.now();
  field.value = text;
  field.dispatchEvent(new Event('input', { bubbles: true }));
  await new Promise((done) => requestAnimationFrame(done)); // the button enables on the next render
  button.click();
  while (!shown()) await new Promise((done) => setTimeout(done, 0));
  return performance.now() - begin;
}

// Runs in the page: the host's answers alone.
async function timeHost(text) {
  const bridge = window.__QUILLARON_BRIDGE__;
  let begin = performance.now();
  await bridge.invoke('run_app_action', { actionId: 'addTodo', params: { text } });
  const add = performance.now() - begin;
  begin = performance.now();
  const rows = await bridge.invoke('query_resource', { resourceId: 'todos' });
  return { add, query: performance.now() - begin, rows: rows.length };
}

async function fill(count) {
  const bridge = window.__QUILLARON_BRIDGE__;
  for (let i = 1; i <= count; i++) await bridge.invoke('run_app_action', { actionId: 'addTodo', params: { text: `Item ${i}` } });
  return true;
}

if (!existsSync(automationBinary)) {
  console.log(`desktop host: skipped (${automationBinary} not built; configure with -DQUILLARON_AUTOMATION=ON)`);
} else {
  const app = await packDemo({ start: '/tasks' });
  try {
    await app.run('data', async (session) => {
      const evaluate = (fn, arg) =>
        session.executeAsync(`const [arg, done] = arguments; Promise.resolve((${fn})(arg)).then((value) => done(value ?? null));`, arg);
      await evaluate(fill, items);
      await session.executeSync('location.reload(); return true;');
      await session.waitFor(`return document.querySelectorAll('section input[type=checkbox]').length === ${items}`, 60_000);

      const adds = [];
      const host = [];
      for (let run = 0; run < runs; run++) {
        adds.push(await evaluate(timeAdd, `New ${run}`));
        host.push(await evaluate(timeHost, `Direct ${run}`));
      }
      const rows = host.at(-1).rows;
      console.log(`desktop host, TodoApp with ${items} to-dos, median of ${runs}`);
      console.log(`add until the list shows the item   ${median(adds).toFixed(1).padStart(7)} ms`);
      console.log(`  host: the add action              ${median(host.map((h) => h.add)).toFixed(1).padStart(7)} ms`);
      console.log(`  host: reading the ${rows} rows      ${median(host.map((h) => h.query)).toFixed(1).padStart(7)} ms`);
    });
  } finally {
    await app.close();
  }
}
