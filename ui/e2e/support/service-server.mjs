// A recording loopback HTTP service for the page's service tests: keeps every
// request (method, path with query, lower-case headers, body) and answers by
// path. Cross-origin pages may call it (the browser sends a preflight for the
// authorization header, which is answered and not recorded).
//
//   const service = await startServiceServer();
//   service.origin, service.requests, service.close()
//   /status/<n>   answers status n with the body {"status":n} (204: no body)
//   anything else answers 200 with {"rows":[{"id":1,"path":<path>}]}
import { createServer } from 'node:http';

const cors = {
  'access-control-allow-origin': '*',
  'access-control-allow-headers': 'accept, authorization, content-type',
  'access-control-allow-methods': 'GET, HEAD, POST, PUT, PATCH, DELETE',
};

export async function startServiceServer() {
  const requests = [];
  const server = createServer((request, response) => {
    if (request.method === 'OPTIONS') {
      response.writeHead(204, cors).end();
      return;
    }
    let body = '';
    request.setEncoding('utf8');
    request.on('data', (chunk) => (body += chunk));
    request.on('end', () => {
      requests.push({ method: request.method, path: request.url, headers: request.headers, body });
      const status = /^\/status\/(\d{3})$/.exec(new URL(request.url, 'http://127.0.0.1').pathname);
      if (status) {
        const code = Number(status[1]);
        response.writeHead(code, { ...cors, 'content-type': 'application/json' }).end(code === 204 ? undefined : JSON.stringify({ status: code }));
        return;
      }
      response.writeHead(200, { ...cors, 'content-type': 'application/json' }).end(JSON.stringify({ rows: [{ id: 1, path: request.url }] }));
    });
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    requests,
    close: () =>
      new Promise((done) => {
        server.closeAllConnections();
        server.close(done);
      }),
  };
}
