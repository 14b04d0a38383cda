// The window stays alive while a command waits: a service call that the
// server holds for 6 s stops neither a key press from reaching the page nor
// the commands sent after it (a log call, a runtime file, any other command)
// from being answered; only that service's own later calls wait their turn.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { test } from 'node:test';

import { withSession } from './webdriver.mjs';

const HOLD_MS = 6000;

async function withSlowServer(fn) {
  const server = createServer((request, response) => {
    setTimeout(() => {
      response.writeHead(200, { 'content-type': 'application/json' });
      response.end('{"slow":true}');
    }, HOLD_MS);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  try {
    return await fn(`http://127.0.0.1:${server.address().port}/slow`);
  } finally {
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
  }
}

test('a key press and other commands are answered during a held service call; the same service waits its turn', async () => {
  await withSlowServer(async (url) => {
    await withSession({}, async (session) => {
      await session.waitFor('return !!window.__QUILLARON_BRIDGE__ && document.readyState === "complete"');
      // Page clock times, relative to the moment both calls were sent.
      await session.executeSync(
        `const [url] = arguments;
         const log = (window.__responsive = {});
         const bridge = window.__QUILLARON_BRIDGE__;
         const now = () => performance.now() - log.sent;
         document.addEventListener('keydown', (event) => { log.key ??= { at: now(), key: event.key }; });
         log.sent = performance.now();
         bridge.invoke('request_service', { request: { serviceId: 'slow', method: 'GET', url } })
           .then((value) => { log.service = { at: now(), value }; }, (error) => { log.service = { at: now(), error }; });
         const keep = (name) => [(value) => { log[name] = { at: now(), value }; }, (error) => { log[name] = { at: now(), error }; }];
         bridge.invoke('write_config_json', { value: 'second' }).then(...keep('second'));
         bridge.invoke('run_app_action', { actionId: 'log', params: { message: 'step' } }).then(...keep('log'));
         bridge.invoke('read_runtime_config_text', { relativePath: 'screens/none.json' }).then(...keep('file'));
         bridge.invoke('request_service', { request: { serviceId: 'slow', method: 'GET', url: url + '?again' } })
           .then(...keep('again'));
         return true;`,
        url,
      );

      // Typed through the window (the driver's input goes through the
      // window's own thread, like a person's would).
      await session.command('POST', '/actions', {
        actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: 'k' }, { type: 'keyUp', value: 'k' }] }],
      });
      const key = await session.waitFor('return window.__responsive.key', 3000);
      assert.equal(key.key, 'k');
      assert.ok(key.at < 3000, `the key arrived after ${key.at} ms`);
      const others = await session.waitFor(
        'const log = window.__responsive; return log.second && log.log && log.file && log', 3000);
      assert.equal(others.service, undefined, 'the service answered before its server did');
      assert.equal(others.second.value, 'second');
      assert.deepEqual(others.log.value, { lastInsertId: null, rows: [], rowsAffected: 1 });
      assert.equal(others.file.value, null);

      const done = await session.waitFor('return window.__responsive.again && window.__responsive', 2 * HOLD_MS + 10_000);
      assert.deepEqual(done.service.value, { status: 200, ok: true, body: '{"slow":true}', fromCache: false });
      assert.ok(done.service.at >= HOLD_MS - 100, `the service answered after ${done.service.at} ms`);
      assert.ok(done.again.at >= done.service.at + HOLD_MS - 100, 'the same service\'s next call overtook the first');
      assert.ok(key.at < done.service.at - 2000);
      assert.ok(others.log.at < done.service.at - 2000);
    });
  });
});
