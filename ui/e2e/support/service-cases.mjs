// One set of service calls, run in a page by the browser test (page fetch)
// and by the desktop test (the host's proxy), so both transports are held to
// the same requests and answers.
//
//   serviceCasesScript: an async function body; `c` is window.__client and
//   `origin` the recording service's origin; answers the outcomes below.

export const serviceCasesScript = `
  const config = {
    services: {
      api: { type: 'http', baseUrl: origin + '/' },
      secured: { type: 'http', baseUrl: { dev: 'http://127.0.0.1:9', production: origin }, auth: { type: 'bearer', token: 'svc' } },
    },
    data: { resources: [{ id: 'item', service: 'api', path: '/items/{id}', provider: 'runtime' }] },
    actions: [
      { id: 'create', kind: 'http', service: 'api', method: 'post', path: '/items' },
      { id: 'fail', kind: 'http', service: 'api', path: '/status/500' },
      { id: 'remove', kind: 'http', service: 'api', method: 'DELETE', path: '/status/204' },
      { id: 'me', kind: 'http', service: 'secured', path: '/me' },
    ],
  };
  const settle = (promise) => promise.then((value) => ({ value }), (error) => ({ error: typeof error === 'string' ? error : error.message }));
  return {
    get: await settle(c.queryResource(c.page, config, { resourceId: 'item', params: { id: 7, q: 'a b', page: 2, filter: {}, auth: { token: 't' } } })),
    post: await settle(c.runHttpAction(c.page, config, config.actions[0], { text: 'x', n: null, auth: { token: 't' }, authContext: { token: 'u' } })),
    failed: await settle(c.runAppAction(c.page, config, { actionId: 'fail' })),
    removed: await settle(c.runHttpAction(c.page, config, config.actions[2], {})),
    me: await settle(c.runAppAction(c.page, config, { actionId: 'me', params: { auth: { accessToken: 'user' } } })),
  };`;

export const serviceCaseOutcomes = {
  get: { value: [{ id: 1, path: '/items/7?q=a+b&page=2' }] },
  post: { value: { rowsAffected: 1, rows: [{ id: 1, path: '/items' }], data: { rows: [{ id: 1, path: '/items' }] } } },
  failed: { error: 'GET /status/500 returned 500' },
  removed: { value: { rowsAffected: 0, rows: [], data: null } },
  me: { value: { action: { id: 'me', kind: 'http', service: 'secured', path: '/me' }, result: { rowsAffected: 1, rows: [{ id: 1, path: '/me' }], data: { rows: [{ id: 1, path: '/me' }] } } } },
};

/** The recorded requests, reduced to what the cases pin down. */
export function describeServiceRequests(requests) {
  return requests.map(({ method, path, headers, body }) => ({
    method,
    path,
    accept: headers.accept,
    authorization: headers.authorization,
    contentType: headers['content-type'],
    body,
  }));
}

export const serviceCaseRequests = [
  { method: 'GET', path: '/items/7?q=a+b&page=2', accept: 'application/json', authorization: 'Bearer t', contentType: undefined, body: '' },
  { method: 'POST', path: '/items', accept: 'application/json', authorization: 'Bearer t', contentType: 'application/json', body: '{"text":"x","n":null}' },
  { method: 'GET', path: '/status/500', accept: 'application/json', authorization: undefined, contentType: undefined, body: '' },
  { method: 'DELETE', path: '/status/204', accept: 'application/json', authorization: undefined, contentType: 'application/json', body: '{}' },
  { method: 'GET', path: '/me', accept: 'application/json', authorization: 'Bearer svc', contentType: undefined, body: '' },
];
