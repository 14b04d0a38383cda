// The window of the desktop runtime and the page it serves from the embedded table.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, readlinkSync } from 'node:fs';
import { test } from 'node:test';

import { automationBinary, withSession } from './webdriver.mjs';

const APP = 'quillaron://localhost';

// Fetches a path of the app's own origin from inside the page.
const fetchInPage = (session, path) =>
  session.executeAsync(
    `const [path, done] = arguments;
     fetch(path).then(async (r) => done({ status: r.status, type: r.headers.get('content-type'), text: await r.text() }),
                      (e) => done({ status: -1, text: String(e) }));`,
    path,
  );

test('one window "Quillaron Runtime" at 420 x 320 showing the embedded page', async () => {
  await withSession({}, async (session) => {
    await session.waitFor('return document.readyState === "complete"');
    assert.equal(await session.url(), `${APP}/index.html`);
    assert.equal((await session.windowHandles()).length, 1);
    const rect = await session.windowRect();
    assert.deepEqual([rect.width, rect.height], [420, 320]);

    // The toolkit window itself, as the X server sees it.
    const tree = execFileSync('xwininfo', ['-root', '-tree'], { encoding: 'utf8' });
    const windows = tree.split('\n').filter((line) => line.includes('"Quillaron Runtime"'));
    assert.equal(windows.length, 1, tree);
    assert.match(windows[0], /\b420x320\+/);
  });
});

test('page files come from the embedded table with the fallback rule', async () => {
  await withSession({}, async (session) => {
    await session.waitFor('return document.readyState === "complete"');

    const index = await fetchInPage(session, '/index.html');
    assert.equal(index.status, 200);
    assert.equal(index.type, 'text/html; charset=utf-8');
    const head = await session.executeSync(
      `const doc = new DOMParser().parseFromString(arguments[0], 'text/html');
       return { title: doc.title, app: !!doc.getElementById('app'),
                scripts: [...doc.querySelectorAll('script[src]')].map((s) => s.getAttribute('src')),
                sheets: [...doc.querySelectorAll('link[rel=stylesheet]')].map((l) => l.getAttribute('href')) };`,
      index.text,
    );
    assert.equal(head.title, 'Zelk');
    assert.ok(head.app);
    assert.ok(head.scripts.length > 0);

    // The assets index.html names are served with their types.
    for (const [list, type] of [[head.scripts, 'text/javascript'], [head.sheets, 'text/css']]) {
      for (const asset of list) {
        const reply = await fetchInPage(session, new URL(asset, `${APP}/index.html`).pathname);
        assert.equal(reply.status, 200, asset);
        assert.equal(reply.type, `${type}; charset=utf-8`, asset);
      }
    }

    // An unknown path without an extension is a route of the page: index.html.
    for (const route of ['/customers', '/customers/42/edit', '/todos/']) {
      const reply = await fetchInPage(session, route);
      assert.equal(reply.status, 200, route);
      assert.equal(reply.text, index.text, route);
    }
    // Anything else that is missing: 404.
    for (const missing of ['/assets/definitely-missing-0000.js', '/favicon.ico']) {
      assert.equal((await fetchInPage(session, missing)).status, 404, missing);
    }

    // A reload on a route loads the page again, with its bridge.
    await session.navigate(`${APP}/customers/42`);
    await session.waitFor('return document.readyState === "complete"');
    assert.equal(await session.url(), `${APP}/customers/42`);
    assert.equal(await session.executeSync('return !!document.getElementById("app") && typeof window.__QUILLARON_BRIDGE__.invoke'), 'function');
  });
});

// The runtime's own process: WebKitWebDriver's child running the automation build.
function runtimePid(session) {
  const driver = session.driver.process.pid;
  const children = readFileSync(`/proc/${driver}/task/${driver}/children`, 'utf8').trim().split(/\s+/);
  return children.find((pid) => {
    try {
      return readlinkSync(`/proc/${pid}/exe`) === automationBinary;
    } catch {
      return false;
    }
  });
}

const residentBytes = (pid) => Number(/VmRSS:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) * 1024;

test('serving page files does not keep their contents', async () => {
  await withSession({}, async (session) => {
    await session.waitFor('return document.readyState === "complete"');
    const pid = runtimePid(session);
    assert.ok(pid, 'the runtime process is found');

    // The largest script that index.html names, fetched over and over.
    const fetchMany = (times) =>
      session.executeAsync(
        `const [times, done] = arguments;
         (async () => {
           const paths = [...document.querySelectorAll('script[src]')].map((s) => new URL(s.src).pathname);
           let largest = '', size = 0;
           for (const path of paths) {
             const length = (await (await fetch(path)).arrayBuffer()).byteLength;
             if (length > size) [largest, size] = [path, length];
           }
           for (let i = 0; i < times; i++) await (await fetch(largest + '?n=' + i, { cache: 'no-store' })).arrayBuffer();
           return size;
         })().then(done, (e) => done(String(e)));`,
        times,
      );
    // The entry script is over a megabyte now, so fewer fetches still show a leak plainly.
    await fetchMany(10);
    const before = residentBytes(pid);
    const times = 60;
    const size = await fetchMany(times);
    assert.equal(typeof size, 'number', String(size));
    const grown = residentBytes(pid) - before;
    assert.ok(grown < (times * size) / 4, `grew by ${grown} bytes over ${times} fetches of ${size} bytes`);
  });
});
