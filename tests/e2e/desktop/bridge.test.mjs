// The command bridge of the desktop runtime: host commands, the framework's
// answers and refusals, the link opener and pages of other origins.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { test } from 'node:test';

import { withSession } from './webdriver.mjs';

const APP = 'quillaron://localhost';
const REFUSED = (name) => `Command ${name} not allowed: no permission granted to the application covers it`;

// Runs `expression` (a promise) in the page and reports how it settled.
const settle = (session, expression) =>
  session.executeAsync(
    `const done = arguments[0];
     Promise.resolve().then(() => ${expression}).then(
       (value) => done({ ok: true, value: value === undefined ? 'undefined' : value }),
       (error) => done({ ok: false, error, errorType: typeof error }));`,
  );

async function withLoopbackServer(fn) {
  const requests = [];
  const server = createServer((request, response) => {
    requests.push(request.url);
    response.writeHead(200, { 'content-type': 'text/html' });
    response.end('<!doctype html><title>elsewhere</title><p>another origin</p>');
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  try {
    return await fn(`http://127.0.0.1:${server.address().port}`, requests);
  } finally {
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
  }
}

test('bridge round trips, refusals and exact error texts', async () => {
  await withSession({}, async (session) => {
    await session.waitFor('return !!window.__QUILLARON_BRIDGE__');

    assert.deepEqual(await session.invoke('write_config_json', { path: 'x.json', value: { b: 1, a: [1, 2], s: 'ü' } }), {
      ok: true,
      value: { a: [1, 2], b: 1, s: 'ü' },
    });
    assert.deepEqual(await settle(session, `window.__QUILLARON_BRIDGE__.invoke('read_config_json')`), { ok: true, value: null });

    const cases = [
      // [expression, rejection text]
      [`invoke('no_such_command', {})`, 'Command no_such_command not found'],
      [`invoke('Exit_app')`, 'Command Exit_app not found'],
      // The whole name counts, also past a NUL character.
      [`invoke('exit_app\\u0000x')`, 'Command exit_app\u0000x not found'],
      [`invoke('read_runtime_config_text')`,
        'invalid args `relativePath` for command `read_runtime_config_text`: command read_runtime_config_text missing required key relativePath'],
      [`invoke('read_runtime_config_text', { relativePath: 5 })`,
        'invalid args `relativePath` for command `read_runtime_config_text`: invalid type: integer `5`, expected a string'],
      // Raw bytes reach the dispatcher as a bytes payload.
      [`invoke('read_config_json', new Uint8Array([1, 2, 3]))`,
        'invalid args `path` for command `read_config_json`: command read_config_json expected a value for key path but the IPC call used a bytes payload'],
      [`invoke('read_config_json', new Uint8Array([1, 2]).buffer)`,
        'invalid args `path` for command `read_config_json`: command read_config_json expected a value for key path but the IPC call used a bytes payload'],
      // A value nested far deeper than any configuration is refused, not copied (it once crashed the host).
      [`invoke('write_config_json', { value: (() => { let v = []; for (let i = 0; i < 30000; i++) v = [v]; return v; })() })`,
        'invalid args `value` for command `write_config_json`: invalid value: nested deeper than 256 levels'],
      // Framework commands: nothing is granted.
      [`listen('config-changed', () => {})`, REFUSED('plugin:event|listen')],
      [`invoke('plugin:link-opener|open_url', { url: 'https://example.com/' })`, REFUSED('plugin:link-opener|open_url')],
      [`invoke('plugin:window|close')`, REFUSED('plugin:window|close')],
    ];
    for (const [expression, error] of cases) {
      assert.deepEqual(await settle(session, `window.__QUILLARON_BRIDGE__.${expression}`), { ok: false, error, errorType: 'string' }, expression);
    }

    // The process is still there and answering.
    assert.deepEqual(await session.invoke('read_config_json', {}), { ok: true, value: null });
  });
});

test('a target="_blank" web link opens nothing: the open request is refused', async () => {
  await withLoopbackServer(async (origin, requests) => {
    await withSession({}, async (session) => {
      await session.waitFor('return !!window.__QUILLARON_BRIDGE__ && document.readyState === "complete"');
      await session.executeSync(
        `window.__seen = { clicks: [], rejections: [] };
         window.addEventListener('click', (e) => window.__seen.clicks.push(e.defaultPrevented));
         window.addEventListener('unhandledrejection', (e) => window.__seen.rejections.push(e.reason));
         const link = document.createElement('a');
         link.id = 'external';
         link.href = arguments[0];
         link.target = '_blank';
         link.textContent = 'open';
         link.style.cssText = 'position:fixed;left:0;top:0;z-index:2147483647;padding:20px;background:#fff';
         document.body.appendChild(link);`,
        `${origin}/opened`,
      );
      await session.click(await session.findElement('#external'));
      const seen = await session.waitFor('return window.__seen.rejections.length > 0 && window.__seen');
      assert.deepEqual(seen.clicks, [true], 'the web view does not follow the link');
      assert.deepEqual(seen.rejections, [REFUSED('plugin:link-opener|open_url')]);

      await new Promise((done) => setTimeout(done, 300));
      assert.equal(await session.url(), `${APP}/index.html`);
      assert.equal((await session.windowHandles()).length, 1);
      assert.deepEqual(requests, []);
    });
  });
});

test('a page of another origin gets no bridge and its messages are refused', async () => {
  await withLoopbackServer(async (origin, requests) => {
    await withSession({}, async (session) => {
      await session.waitFor('return !!window.__QUILLARON_BRIDGE__');
      // An ordinary same-window link is left to the web view.
      await session.executeSync(
        `const link = document.createElement('a');
         link.id = 'plain';
         link.href = arguments[0];
         link.textContent = 'go';
         link.style.cssText = 'position:fixed;left:0;top:0;z-index:2147483647;padding:20px;background:#fff';
         document.body.appendChild(link);`,
        `${origin}/elsewhere`,
      );
      await session.click(await session.findElement('#plain'));
      await session.waitFor('return location.origin !== "null" && location.href.startsWith("http://") && document.readyState === "complete"');
      assert.deepEqual(requests, ['/elsewhere']);

      assert.equal(await session.executeSync('return typeof window.__QUILLARON_BRIDGE__'), 'undefined');
      // Posting to the channel directly, with a guessed token, changes nothing.
      const direct = await session.executeAsync(
        `const done = arguments[0];
         const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quillaronIpc;
         if (!channel) return done('no channel');
         channel.postMessage({ token: 'guess', cmd: 'write_config_json', json: '{"value":1}' })
           .then((reply) => done(JSON.parse(reply)), (error) => done(String(error)));`,
      );
      if (direct !== 'no channel') {
        assert.equal(direct.ok, false);
        assert.match(direct.error, /refused/);
      }

      // Back on the app's own origin the bridge is there again.
      await session.navigate(`${APP}/index.html`);
      await session.waitFor('return !!window.__QUILLARON_BRIDGE__');
      assert.deepEqual(await session.invoke('read_config_json', {}), { ok: true, value: null });
    });
  });
});
