// The screen-action engine in Chromium without a host: an http action started
// by a run-action step carries the global authContext as a bearer token, and
// a runtime action skipped outside the host counts as success.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { withPage } from './support/browser.mjs';
import { startHarnessEnvironment } from './support/harness.mjs';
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

test('a run-action step sends the global token to an http service and follows its success route', async () => {
  await withPage(env.browser, async (page) => {
    await page.goto(`${env.server.origin}/harness/?config=shop`);
    const state = await page.evaluate(async (origin) => {
      const c = window.__client;
      const config = {
        services: { api: { type: 'http', baseUrl: origin } },
        actions: [
          { id: 'loadMe', kind: 'http', service: 'api', path: '/me' },
          { id: 'saveThing', kind: 'runtime', onSuccess: [{ kind: 'navigate', route: '/saved' }] },
        ],
      };
      const local = c.createRuntimeState({ formError: 'old' });
      const global = c.createRuntimeState({ authContext: { accessToken: 't' } });
      await c.runScreenActions(
        [
          { kind: 'run-action', actionId: 'loadMe', params: { tags: ['a'], who: '${global.authContext.accessToken}' } },
          { kind: 'run-action', actionId: 'saveThing' },
        ],
        { page: c.page, config, runtimeState: local, globalRuntimeState: global, params: {} },
      );
      return { local: local.get(), path: location.pathname };
    }, service.origin);
    const request = service.requests.find((r) => r.path.startsWith('/me'));
    assert.equal(request?.headers.authorization, 'Bearer t');
    assert.equal(new URL(request.path, 'http://x').searchParams.get('who'), 't');
    assert.equal(new URL(request.path, 'http://x').searchParams.get('tags'), null);
    assert.deepEqual(state, { local: { formError: '' }, path: '/saved' });
    assert.deepEqual(page.errors, []);
  });
});
