// Applications packed onto the automation build, for tests and benchmarks
// that drive whole screens in the real desktop host. Mostly the demo: its
// screens, data and assets are served from a loopback web server (as
// `make run` does), every route is made public so the window starts on the
// screen under test, and the host keeps its to-dos in
// <data home>/<app dir>/local-data/<id>/app.sqlite, read back with the
// sqlite3 command-line shell.
//
//   const app = await packDemo({ start: '/grid' })          // options: start, edit(config)
//   const app = await packApp({ config })                    // any configuration, no web server
//   await app.run('data-1', async (session) => { ... })      // a session on the packed app;
//                                                            // the same label reuses its data
//   app.database('data-1')                                   // path of that session's app.sqlite
//   await app.close()
//   sqliteRows(database, sql)                                 // rows as objects
//   waitForText(session, text)                                // until the page shows the text
//   await clickButton(session, name)                          // the button whose text is name
//   await replaceText(session, element, text)                 // selects a field's text and types over it
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { startStaticServer } from '../../../ui/e2e/support/static-server.mjs';
import { automationBinary, repoDir, withSession } from './webdriver.mjs';

export const demoDir = join(repoDir, 'examples/demo');
const appDir = 'com.quillaron.runtime.config-neutral';

// The demo configuration with every route public and the first page at `start`.
function demoConfig(start, baseUrl) {
  const config = JSON.parse(readFileSync(join(demoDir, 'app.config.json'), 'utf8'));
  return {
    ...config,
    routes: config.routes.map((route) => ({ ...route, auth: 'public' })),
    auth: { ...config.auth, unauthenticatedRoute: start },
    webserver: { baseUrl },
  };
}

/**
 * Packs `config` onto the runtime; with `files`, that folder is served as the
 * application's web server and `config` is a function of its origin.
 */
export async function packApp({ config, files = null, binary = automationBinary }) {
  const work = mkdtempSync(join(tmpdir(), 'quill-host-app-'));
  const server = files === null ? null : await startStaticServer({ root: files });
  const close = async () => {
    await server?.close();
    rmSync(work, { recursive: true, force: true });
  };
  try {
    const packedConfig = typeof config === 'function' ? config(server?.origin) : config;
    const configFile = join(work, 'app.config.json');
    writeFileSync(configFile, JSON.stringify(packedConfig));
    const packed = join(work, 'app');
    execFileSync(join(repoDir, 'tools/pack-app'), ['--runtime', binary, '--config', configFile, '--out', packed]);
    const id = packedConfig.appName ?? packedConfig.app?.name ?? packedConfig._meta?.configurationId ?? 'runtime';
    const dataHome = (label) => join(work, label);
    return {
      packed,
      server,
      dataHome,
      database: (label) => join(dataHome(label), appDir, 'local-data', id, 'app.sqlite'),
      run: (label, fn) =>
        withSession({ binary: packed, dataHome: dataHome(label) }, async (session) => {
          await session.waitFor('return !!window.__QUILLARON_BRIDGE__ && document.readyState === "complete"', 20_000);
          // Room for a whole screen: clicks land on what a person would see.
          await session.command('POST', '/window/rect', { width: 1200, height: 900 });
          return fn(session);
        }),
      close,
    };
  } catch (error) {
    await close();
    throw error;
  }
}

export function packDemo({ start = '/home', edit = (config) => config, binary = automationBinary } = {}) {
  return packApp({ files: demoDir, config: (origin) => edit(demoConfig(start, origin)), binary });
}

export function sqliteRows(database, sql) {
  const out = execFileSync('sqlite3', ['-json', database, sql]).toString().trim();
  return out === '' ? [] : JSON.parse(out);
}

export function waitForText(session, text, timeoutMs = 20_000) {
  return session.waitFor(`return document.body.textContent.includes(${JSON.stringify(text)})`, timeoutMs);
}

export async function clickButton(session, name) {
  const found = await session.command('POST', '/element', { using: 'xpath', value: `//button[normalize-space()=${JSON.stringify(name)}]` });
  await session.click(Object.values(found)[0]);
}

// Control+A, then Backspace and the text: key presses, so the page sees
// input events as it would from a person (the driver's clear sends none).
// The modifier is let go at the end of the first call.
export async function replaceText(session, element, text) {
  await session.type(element, '\uE009a');
  await session.type(element, `\uE003${text}`);
}
