// App actions, service calls and the browser to-do store in Chromium without
// a host: services are called with the page's fetch, and "runtime" actions
// and resources are answered from IndexedDB.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { withPage } from './support/browser.mjs';
import { startHarnessEnvironment } from './support/harness.mjs';
import { describeServiceRequests, serviceCaseOutcomes, serviceCaseRequests, serviceCasesScript } from './support/service-cases.mjs';
import { startServiceServer } from './support/service-server.mjs';

let env;
let service;
before(async () => {
  env = await startHarnessEnvironment();
  service = await startServiceServer();
});
after(async () => {
  await service?.close();
  await env?.close();
});

const run = (page, body, arg) => page.evaluate(new Function('arg', `return (async (c, arg) => { ${body} })(window.__client, arg);`), arg);

test('services are called with the page fetch, as built from the definitions', async () => {
  await withPage(env.browser, async (page) => {
    await page.goto(`${env.server.origin}/harness/?config=shop`);
    const outcomes = await run(page, `const origin = arg; ${serviceCasesScript}`, service.origin);
    assert.deepEqual(outcomes, serviceCaseOutcomes);
    assert.deepEqual(describeServiceRequests(service.requests), serviceCaseRequests);
    assert.deepEqual(page.errors, []);
  });
});

const todoConfig = `{
  actions: [
    { id: 'addTodo', kind: 'runtime' },
    { id: 'toggleTodoDone', kind: 'runtime' },
    { id: 'deleteTodo', kind: 'runtime' },
  ],
  data: { resources: [{ id: 'todos', provider: 'runtime' }, { id: 'app-info', provider: 'runtime' }] },
}`;

test('runtime actions and resources use the browser store of the active configuration', async () => {
  await withPage(env.browser, async (page) => {
    await page.goto(`${env.server.origin}/harness/?config=shop`);
    const result = await run(page, `
      const config = ${todoConfig};
      const act = (actionId, params) => c.runConfigAction(c.page, config, { actionId, params }).then((v) => v, (e) => e.message);
      const todos = () => c.queryResource(c.page, config, { resourceId: 'todos' });
      const added = [await act('addTodo', { text: ' milk ' }), await act('addTodo', { text: 'bread', isDone: 1 })];
      await Promise.all([act('toggleTodoDone', { id: 1 }), act('toggleTodoDone', { id: '1' }), act('toggleTodoDone', { id: 2 })]);
      const shop = await todos();
      c.page.activateConfig('crm');
      const crm = { todos: await todos(), deleted: await act('deleteTodo', { id: 1 }), info: await c.queryResource(c.page, config, { resourceId: 'app-info' }) };
      c.page.activateConfig('shop');
      return { added, shop, crm, after: await todos(), skipped: await c.runAppAction(c.page, config, { actionId: 'addTodo', params: { text: 'x' }, skipOutsideHost: true }) };`);
    assert.deepEqual(result, {
      added: [
        { lastInsertId: 1, rows: [], rowsAffected: 1 },
        { lastInsertId: 2, rows: [], rowsAffected: 1 },
      ],
      shop: [
        { id: 1, isDone: false, text: 'milk' },
        { id: 2, isDone: false, text: 'bread' },
      ],
      crm: { todos: [], deleted: 'Todo 1 not found.', info: [{ appName: 'crm', companyName: 'Quillaron' }] },
      after: [
        { id: 1, isDone: false, text: 'milk' },
        { id: 2, isDone: false, text: 'bread' },
      ],
      skipped: { action: { id: 'addTodo', kind: 'runtime' } },
    });
    assert.deepEqual(page.errors, []);
  });
});
