// A loopback static server for the page's end-to-end tests: serves a root
// folder (normally ui/dist) and fixture folders mounted at URL prefixes, on
// 127.0.0.1 with a port chosen by the system. Paths without a file extension
// that name no file are answered with the root's index.html, as the host does;
// other unknown paths get 404. Every request is logged.
//
//   const server = await startStaticServer({ root, mounts: { '/shop/': fixtureDir } });
//   startStaticServer({ root, overlay })   files of overlay first, then those of root
//   server.delays.set('/shop/screens/a.screen.json', 1000)   answers that path a second late
//   server.origin, server.requests (list of paths), server.close()
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.ico': 'image/x-icon',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
};

// The file a URL path names below folder, or null when it would leave the folder.
function fileBelow(folder, urlPath) {
  const file = normalize(join(folder, urlPath));
  return file === folder || file.startsWith(folder.endsWith(sep) ? folder : folder + sep) ? file : null;
}

const isFile = (file) => {
  try {
    return statSync(file).isFile();
  } catch {
    return false;
  }
};

export async function startStaticServer({ root, overlay, mounts = {}, port = 0, log = false }) {
  const requests = [];
  const delays = new Map();
  const prefixes = Object.keys(mounts).sort((a, b) => b.length - a.length);

  const locate = (path) => {
    const prefix = prefixes.find((p) => path.startsWith(p));
    if (prefix) return fileBelow(normalize(mounts[prefix]), path.slice(prefix.length));
    const over = overlay ? fileBelow(normalize(overlay), path) : null;
    if (over && isFile(over)) return over;
    return fileBelow(normalize(root), path);
  };

  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    requests.push(url.pathname + url.search);
    if (log) process.stderr.write(`${request.method} ${url.pathname}\n`);
    let path;
    try {
      path = decodeURIComponent(url.pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    let file = locate(path);
    if (file && !isFile(file) && isFile(join(file, 'index.html'))) file = join(file, 'index.html');
    if (!file || !isFile(file)) {
      if (extname(path) !== '') {
        response.writeHead(404, { 'content-type': 'text/plain' }).end('not found');
        return;
      }
      file = join(root, 'index.html');
    }
    const send = () => {
      response.writeHead(200, {
        'content-type': contentTypes[extname(file).toLowerCase()] ?? 'application/octet-stream',
        'cache-control': 'no-store',
      });
      createReadStream(file).pipe(response);
    };
    const delay = delays.get(url.pathname);
    if (delay) setTimeout(send, delay);
    else send();
  });

  await new Promise((done) => server.listen(port, '127.0.0.1', done));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    requests,
    delays,
    close: () =>
      new Promise((done) => {
        server.closeAllConnections();
        server.close(done);
      }),
  };
}
