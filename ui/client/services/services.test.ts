import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../test/fake-host';
import { createPageState, type PageState } from '../page/page-state';
import { runHttpAction } from './http-action';
import { queryResource } from './query-resource';
import { buildServiceRequest } from './service-request';
import { extractRows, readServiceResponse } from './service-response';
import { browserServiceTransport, serviceTransport, hostServiceTransport } from './transports';

const services = {
  api: { type: 'http', baseUrl: 'http://127.0.0.1:9/v1/' },
  secured: { type: 'http', url: 'http://127.0.0.1:9', auth: { type: 'bearer', token: 'service-token' } },
  envs: { type: 'http', baseUrl: { dev: 'http://dev.test', prod: 'http://prod.test', production: null } },
  firstOnly: { type: 'http', baseUrl: { staging: null, qa: 'http://qa.test' } },
  numeric: { type: 'http', baseUrl: 5 },
  relative: { type: 'http', baseUrl: '/api' },
  ftp: { type: 'ftp', baseUrl: 'http://127.0.0.1:9' },
};
const config = { services };

describe('buildServiceRequest', () => {
  it('fills the path, puts scalar parameters in the query and carries the token of auth', () => {
    const request = buildServiceRequest(config, { service: 'api', path: '/items/{id}' }, { id: 7, q: 'a b', page: 2, filter: {}, list: [1], none: null, auth: { token: 't' } });
    expect(request).toEqual({
      serviceId: 'api',
      method: 'GET',
      url: 'http://127.0.0.1:9/v1/items/7?q=a+b&page=2',
      headers: { accept: 'application/json', authorization: 'Bearer t' },
      body: null,
      cacheKey: 'api:GET:http://127.0.0.1:9/v1/items/7?q=a+b&page=2',
    });
  });

  it.each([
    ['an absent placeholder stays, braces encoded', { path: 'items/{id}' }, {}, 'http://127.0.0.1:9/v1/items/%7Bid%7D'],
    ['a record placeholder stays and the dotted name is not looked up', { path: '/x/{a.b}/{r}' }, { a: { b: 1 }, r: {} }, 'http://127.0.0.1:9/v1/x/%7Ba.b%7D/%7Br%7D'],
    ['a value is one encoded segment', { path: '/x/{name}' }, { name: "a/b c?é!*'()" }, "http://127.0.0.1:9/v1/x/a%2Fb%20c%3F%C3%A9!*'()"],
    ['a parameter replaces the same one of the path query', { path: '/x?page=1&k=v' }, { page: true }, 'http://127.0.0.1:9/v1/x?page=true&k=v'],
    ['HEAD puts parameters in the query', { path: '/', method: 'head' }, { a: 1 }, 'http://127.0.0.1:9/v1/?a=1'],
    ['POST keeps them out of it', { path: '/', method: 'post' }, { a: 1 }, 'http://127.0.0.1:9/v1/'],
  ])('URL: %s', (_name, definition, params, url) => {
    expect(buildServiceRequest(config, { service: 'api', ...definition }, params).url).toBe(url);
  });

  it('sends every parameter but auth and authContext as the body of a POST', () => {
    const request = buildServiceRequest(config, { service: 'api', method: 'post', path: '/items' }, { text: 'x', n: null, auth: { token: 'a' }, authContext: {} });
    expect(request).toMatchObject({
      method: 'POST',
      headers: { accept: 'application/json', authorization: 'Bearer a', 'content-type': 'application/json' },
      body: '{"text":"x","n":null}',
    });
  });

  it('fills a body template from the parameters', () => {
    const body = { id: '$params.id', missing: '$params.nope', nested: ['$params.text', { keep: '$params', n: 3 }], ['__proto__']: '$params.id' };
    const request = buildServiceRequest(config, { service: 'api', method: 'PUT', body: JSON.parse(JSON.stringify(body)) }, { id: 4, text: 't' });
    expect(JSON.parse(request.body!)).toEqual(JSON.parse('{"id":4,"missing":null,"nested":["t",{"keep":"$params","n":3}],"__proto__":4}'));
  });

  it.each([
    ['the service token wins over the parameters', 'secured', { auth: { token: 'p' } }, 'Bearer service-token'],
    ['accessToken comes first', 'api', { auth: { token: 'b', accessToken: 'a' } }, 'Bearer a'],
    ['authContext when auth has none', 'api', { auth: { user: 1 }, authContext: { bearerToken: 'c' } }, 'Bearer c'],
    ['an empty first token counts as none', 'api', { auth: { accessToken: '', token: 'b' } }, undefined],
    ['a null member is skipped', 'api', { auth: { accessToken: null, token: 'b' } }, 'Bearer b'],
    ['an array carries no token', 'api', { auth: [{ token: 'x' }] }, undefined],
  ])('authorization: %s', (_name, service, params, header) => {
    expect(buildServiceRequest(config, { service }, params).headers?.authorization).toBe(header);
  });

  it.each([
    ['envs', 'http://prod.test/'],
    ['firstOnly', 'http://qa.test/'],
  ])('takes the base URL of %s by environment', (service, url) => {
    expect(buildServiceRequest(config, { service }).url).toBe(url);
  });

  it('sends the marker method HTTP as GET', () => {
    expect(buildServiceRequest(config, { service: 'api', method: 'http' }, { a: 1 })).toMatchObject({ method: 'GET', body: null, url: 'http://127.0.0.1:9/v1/?a=1' });
  });

  it.each([
    [{ path: '/x' }, 'HTTP service is not configured.'],
    [{ service: 'nope' }, 'HTTP service "nope" is not configured.'],
    [{ service: 'ftp' }, 'HTTP service "ftp" is not configured.'],
    [{ service: 'toString' }, 'HTTP service "toString" is not configured.'],
    [{ service: 'numeric' }, 'HTTP service baseUrl is not configured.'],
    [{ service: 'relative' }, 'Invalid URL'],
  ])('refuses %j', (definition, message) => {
    expect(() => buildServiceRequest(config, definition)).toThrow(message);
  });
});

describe('readServiceResponse and extractRows', () => {
  const request = { method: 'GET', url: 'http://127.0.0.1:9/items?q=1' };

  it('fails on a status that is not ok and answers null for empty replies', () => {
    expect(() => readServiceResponse({ status: 500, ok: false, body: '{}' }, request)).toThrow('GET /items returned 500');
    expect(readServiceResponse({ status: 204, ok: true, body: 'ignored' }, request)).toBeNull();
    expect(readServiceResponse({ status: 200, ok: true, body: '' }, request)).toBeNull();
    expect(readServiceResponse({ status: 200, ok: true, body: '[1]' }, request)).toEqual([1]);
    expect(() => readServiceResponse({ status: 200, ok: true, body: '<html>' }, request)).toThrow(SyntaxError);
  });

  const row = { id: 1 };
  it.each([
    ['an array, dropping what is not a record', [row, null, [2], 3], undefined, [row]],
    ['the first array member of a record', { rows: 'x', data: [row, 5, null], items: [{ id: 2 }] }, undefined, [row]],
    ['a record without row members', { total: 1 }, undefined, [{ total: 1 }]],
    ['an empty array', [], undefined, []],
    ['a scalar', 'text', undefined, []],
    ['null', null, undefined, []],
    ['a data path', { result: { list: [row] } }, 'result..list', [row]],
    ['a data path into an array', { pages: [{ todos: [row] }] }, 'pages.0', [row]],
    ['a data path through a scalar', { result: 5 }, 'result.list', []],
    ['a data path that is missing', { result: {} }, 'result.list', []],
  ])('extracts rows from %s', (_name, reply, dataPath, rows) => {
    expect(extractRows(reply, dataPath)).toEqual(rows);
  });
});

interface SeenRequest {
  url: string;
  method: string;
  headers: Record<string, string>;
  body: string | null;
  cache: RequestCache;
}

function stubServiceFetch(status: number, body: string): SeenRequest[] {
  const seen: SeenRequest[] = [];
  vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
    seen.push({ url, method: init.method!, headers: init.headers as Record<string, string>, body: (init.body as string | null) ?? null, cache: init.cache! });
    return new Response(status === 204 ? null : body, { status });
  });
  return seen;
}

let fake: FakeHost | null = null;
// A page chooses its host once: each test, and each host installed, gets a new page.
const hostWith = (options?: Parameters<typeof installFakeHost>[0]): FakeHost => {
  fake = installFakeHost(options);
  page = createPageState();
  return fake;
};
let page: PageState;
beforeEach(() => {
  page = createPageState();
});
afterEach(() => {
  fake?.uninstall();
  fake = null;
  vi.unstubAllGlobals();
});

describe('transports', () => {
  it('chooses the host when there is one', () => {
    expect(serviceTransport(page)).toBe(browserServiceTransport);
    hostWith();
    expect(serviceTransport(page)).toBe(hostServiceTransport);
  });

  it('fetches in the browser with the request as built, bypassing the HTTP cache', async () => {
    const seen = stubServiceFetch(200, '{"ok":1}');
    const request = buildServiceRequest(config, { service: 'api', path: '/a' }, { q: 1 });
    await expect(browserServiceTransport.requestJson(page, request)).resolves.toEqual({ ok: 1 });
    expect(seen).toEqual([{ url: request.url, method: 'GET', headers: request.headers, body: null, cache: 'no-store' }]);
    stubServiceFetch(404, 'missing');
    await expect(browserServiceTransport.requestJson(page, request)).rejects.toThrow('GET /v1/a returned 404');
  });

  it('sends the request through the host and reads its reply', async () => {
    fake = hostWith({ answers: { request_service: { status: 200, ok: true, body: '[{"id":1}]', fromCache: true } } });
    const request = buildServiceRequest(config, { service: 'api', method: 'POST' }, { a: 1 });
    await expect(hostServiceTransport.requestJson(page, request)).resolves.toEqual([{ id: 1 }]);
    expect(fake.calls).toEqual([{ command: 'request_service', args: { request } }]);
  });
});

describe('runHttpAction', () => {
  it.each([
    ['rows found', '{"items":[{"id":1},{"id":2}]}', 200, undefined, 2, [{ id: 1 }, { id: 2 }]],
    ['a reply without rows', '[]', 200, undefined, 1, []],
    ['no reply', '', 204, undefined, 0, []],
    ['rows below the data path', '{"a":{"b":[{"id":3}]}}', 200, { dataPath: 'a.b' }, 1, [{ id: 3 }]],
  ])('counts %s', async (_name, body, status, response, rowsAffected, rows) => {
    stubServiceFetch(status, body);
    const result = await runHttpAction(page, config, { service: 'api', method: 'POST', response }, {});
    expect(result).toEqual({ rowsAffected, rows, data: body === '' ? null : JSON.parse(body) });
  });
});

describe('queryResource', () => {
  const data = {
    resources: [
      { id: 'remote', service: 'api', path: '/rows', provider: 'static', previewRows: [{ id: 9 }], response: { dataPath: 'list' } },
      { id: 'marked', method: 'Http' },
      { id: 'preview', provider: 'mock', previewRows: [{ id: 1 }, 'x', null] },
      { id: 'empty', provider: 'static' },
      { id: 'todos', provider: 'runtime' },
      { id: 'other-runtime', provider: 'runtime' },
      { id: 'hosted' },
    ],
  };
  const withData = { services, data };
  const query = (resourceId: string) => queryResource(page, withData, { resourceId, columns: ['a'], sort: { key: 'a', direction: 'asc' }, params: { x: 1 } });

  it('fetches HTTP-backed resources whatever their provider', async () => {
    const seen = stubServiceFetch(200, '{"list":[{"id":5}],"rows":[{"id":6}]}');
    await expect(query('remote')).resolves.toEqual([{ id: 5 }]);
    expect(seen[0]!.url).toBe('http://127.0.0.1:9/v1/rows?x=1');
    await expect(query('marked')).rejects.toThrow('HTTP service is not configured.');
  });

  it.each([
    ['preview', [{ id: 1 }]],
    ['empty', []],
    ['other-runtime', null],
    ['hosted', null],
    ['undefined-id', null],
  ])('answers %s in the browser', async (resourceId, rows) => {
    await expect(query(resourceId)).resolves.toEqual(rows);
  });

  it('answers runtime resources from the browser store without a host', async () => {
    await expect(query('todos')).resolves.toEqual([]);
  });

  it('asks the host for everything else, with columns and sort', async () => {
    fake = hostWith({ answers: { query_resource: [{ id: 1, isDone: false, text: 'a' }] } });
    for (const id of ['todos', 'hosted', 'undefined-id']) await expect(query(id)).resolves.toEqual([{ id: 1, isDone: false, text: 'a' }]);
    await expect(query('preview')).resolves.toEqual([{ id: 1 }]);
    expect(fake.calls.map((call) => call.args)).toEqual(
      ['todos', 'hosted', 'undefined-id'].map((resourceId) => ({ configId: '', resourceId, columns: ['a'], sort: { key: 'a', direction: 'asc' }, params: { x: 1 } })),
    );
  });
});
