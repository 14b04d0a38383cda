// App actions and service calls from the page through the real desktop host:
// the client modules (ui/e2e/harness) are loaded into the host's own page. A
// recording runtime hook forwards every command to the real bridge, so the
// test sees what the page sent and in which order.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { buildHarness } from '../../../ui/e2e/support/harness.mjs';
import { describeServiceRequests, serviceCaseOutcomes, serviceCaseRequests, serviceCasesScript } from '../../../ui/e2e/support/service-cases.mjs';
import { startServiceServer } from '../../../ui/e2e/support/service-server.mjs';
import { startStaticServer } from '../../../ui/e2e/support/static-server.mjs';
import { automationBinary, repoDir, withSession } from './webdriver.mjs';

const appDir = 'com.quillaron.runtime.config-neutral';

let work;
let files;
let service;
let packed;
let harness;
before(async () => {
  harness = await buildHarness();
  work = mkdtempSync(join(tmpdir(), 'quill-app-actions-'));
  files = await startStaticServer({ root: join(repoDir, 'ui/e2e/fixtures/shop') });
  service = await startServiceServer();
  const config = join(work, 'app.config.json');
  writeFileSync(config, JSON.stringify({ appName: 'shop', app: { name: 'Shop' }, webserver: { baseUrl: files.origin } }));
  packed = join(work, 'shop-app');
  execFileSync(join(repoDir, 'tools/pack-app'), ['--runtime', automationBinary, '--config', config, '--out', packed]);
});
after(async () => {
  await files?.close();
  await service?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

const run = (session, body, arg = null) =>
  session.executeAsync(
    `const [arg, done] = arguments;
     (async (c) => { ${body} })(window.__client).then(
       (value) => done({ ok: true, value: value === undefined ? null : value }),
       (error) => done({ ok: false, error: typeof error === 'string' ? error : String(error && error.message) }));`,
    arg,
  );

// Loads the client and a runtime hook that records each command before the real bridge runs it.
const loadClient = (session) =>
  session.executeSync(`
    window.__calls = [];
    window.__ORVEX_TEST_RUNTIME__ = {
      isAvailable: () => true,
      invoke: (command, args) => {
        window.__calls.push({ command, args: JSON.parse(JSON.stringify(args ?? null)) });
        return window.__QUILLARON_BRIDGE__.invoke(command, args);
      },
    };
    ${harness.source}
    return typeof window.__client;`);

async function withClient(dataHome, fn, options = {}) {
  await withSession({ binary: packed, dataHome, ...options }, async (session) => {
    await session.waitFor('return !!window.__QUILLARON_BRIDGE__ && document.readyState === "complete"');
    await loadClient(session);
    await fn(session);
  });
}

const config = `{
  actions: [{ id: 'addTodo', kind: 'runtime' }, { id: 'bye', kind: 'exit' }],
  data: { resources: [{ id: 'todos', provider: 'runtime' }] },
}`;

test('a runtime action is logged, run and logged through the host, and its row is stored', async () => {
  const dataHome = join(work, 'data-todo');
  await withClient(dataHome, async (session) => {
    const outcome = await run(session, `
      const config = ${config};
      const outcome = await c.runAppAction(c.page, config, { actionId: 'addTodo', params: { text: 'milk' } });
      return { outcome, todos: await c.queryResource(c.page, config, { resourceId: 'todos' }), calls: window.__calls };`);
    assert.equal(outcome.ok, true, outcome.error);
    // The page's own start-up (a configuration without screens is refused) may
    // still be logging its errors when the hook is installed: not this action's.
    const calls = outcome.value.calls.filter((call) => !String(call.args?.params?.actionId ?? '').startsWith('sys:'));
    const { todos } = outcome.value;
    assert.deepEqual(outcome.value.outcome.result, { lastInsertId: 1, rows: [], rowsAffected: 1 });
    assert.deepEqual(
      calls.map((call) => [call.command, call.args.actionId, call.args.params?.event]),
      [
        ['run_app_action', 'log', 'ActionStarted'],
        ['run_app_action', 'addTodo', undefined],
        ['run_app_action', 'log', 'ActionCompleted'],
        ['query_resource', undefined, undefined],
      ],
    );
    assert.equal(calls[2].args.params.resultJson, '{"status":0,"message":"","lastInsertId":1,"rows":[],"rowsAffected":1}');
    assert.equal(calls[0].args.params.correlationId, calls[2].args.params.correlationId);
    assert.deepEqual(todos, [{ id: 1, isDone: false, text: 'milk' }]);
  });
  const database = join(dataHome, appDir, 'local-data/shop/app.sqlite');
  assert.equal(execFileSync('sqlite3', [database, 'select id, text, is_done from todos']).toString(), '1|milk|0\n');
});

test('services go through the host proxy, which caches successful GETs', async () => {
  const dataHome = join(work, 'data-service');
  service.requests.length = 0;
  await withClient(dataHome, async (session) => {
    const outcomes = await run(session, `const origin = arg; ${serviceCasesScript}`, service.origin);
    assert.deepEqual(outcomes, { ok: true, value: serviceCaseOutcomes });
  });
  assert.deepEqual(describeServiceRequests(service.requests), serviceCaseRequests);
  // The api service's writes dropped its cached GETs; the last GET, of the secured service, stays.
  assert.equal(existsSync(join(dataHome, appDir, 'service-cache/api')), false);
  const cached = readdirSync(join(dataHome, appDir, 'service-cache/secured'));
  assert.equal(cached.length, 1);
  assert.match(cached[0], /^[0-9a-f]{16}\.json$/);
});

test('the cache reset clears both host cache trees and reloads only for the boolean true', async () => {
  const dataHome = join(work, 'data-reset');
  const trees = ['runtime-resource-cache', 'service-cache'].map((tree) => join(dataHome, appDir, tree));
  const fillCaches = `
    c.page.activateConfig(await c.readHostActiveConfigId(c.page));
    await c.loadRuntimeJson(c.page, { relativePath: 'data/customers.data.json' });
    await c.queryResource(c.page, { services: { api: { type: 'http', baseUrl: arg } }, data: { resources: [{ id: 'r', service: 'api' }] } }, { resourceId: 'r' });`;
  await withClient(dataHome, async (session) => {
    assert.deepEqual(await run(session, fillCaches, service.origin), { ok: true, value: null });
    assert.deepEqual(trees.map(existsSync), [true, true]);
    const text = await run(session, `return (await c.runAppAction(c.page, { actions: [] }, { actionId: 'screen:reset_cache', params: { reload: 'true' } })).result;`);
    assert.deepEqual(text, { ok: true, value: { reset: true, reload: false } });
    assert.deepEqual(trees.map(existsSync), [false, false]);
    assert.equal(await session.executeSync('return typeof window.__client'), 'object', 'no reload');

    await run(session, fillCaches, service.origin);
    assert.deepEqual(trees.map(existsSync), [true, true]);
    await session.executeSync(`window.__client.runAppAction(window.__client.page, { actions: [] }, { actionId: 'screen:reset_cache', params: { reload: true } }); return null;`);
    await session.waitFor('return typeof window.__client === "undefined" && document.readyState === "complete"');
    assert.deepEqual(trees.map(existsSync), [false, false]);
  });
});

test('an exit action ends the process with code 0', async () => {
  const record = join(work, 'exit-code');
  await withSession({ binary: join(repoDir, 'tests/e2e/desktop/record-exit.sh'), args: [record, packed] }, async (session) => {
    await session.waitFor('return !!window.__QUILLARON_BRIDGE__ && document.readyState === "complete"');
    await loadClient(session);
    // Started after the script returns: the process may end before the driver
    // could answer a script that is still running when the window closes.
    await session.executeSync(`setTimeout(() => window.__client.runAppAction(window.__client.page, ${config}, { actionId: 'bye' }), 100); return null;`);
    const deadline = Date.now() + 15_000;
    while (!existsSync(record) && Date.now() < deadline) await new Promise((done) => setTimeout(done, 50));
  });
  assert.equal(readFileSync(record, 'utf8').trim(), '0');
});
