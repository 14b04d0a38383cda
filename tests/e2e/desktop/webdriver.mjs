// A small WebDriver client for the desktop end-to-end tests: it starts
// WebKitWebDriver on a free loopback port, opens a session on the automation
// build of the runtime and talks plain HTTP (fetch) to it. No npm package.
//
// API
//   buildDir                      the CMake build directory (env QUILL_BUILD_DIR, else <repo>/build)
//   automationBinary              `${buildDir}/quillaron_runtime_automation`
//   withSession(options, fn)      runs `await fn(session)` in a fresh driver and session and always
//                                 cleans up (session deleted, driver stopped, temporary data removed).
//                                 options: { binary, args, env, dataHome }; `env` is added to the
//                                 environment the runtime inherits; `dataHome` (XDG_DATA_HOME of the
//                                 runtime) defaults to a new temporary folder, removed afterwards.
//   startDriver({ env })          -> driver { url, port, process, stop() }
//   newSession(driver, options)   -> Session (options as for withSession, without dataHome)
//   class Session
//     id, driver
//     executeSync(script, ...args)   runs a function body in the page; answers its return value
//     executeAsync(script, ...args)  the body gets a callback as its last argument and answers
//                                    what it is called with
//     invoke(cmd, args)              calls window.__QUILLARON_BRIDGE__.invoke in the page; answers
//                                    { ok: true, value } or { ok: false, error, errorType }
//     waitFor(script, timeoutMs)     polls executeSync(script) until it answers a truthy value
//     findElement(css)               -> element id;  click(elementId)
//     type(elementId, text)          sends the text as key presses; clear(elementId) empties a field
//     title(), url(), navigate(url), windowRect(), windowHandles()
//     delete()                       ends the session (the runtime's window closes)
//   class WebDriverError             a failed command: .error (the WebDriver error code), .message
//
// All waiting is bounded: commands time out after 30 s (command's last argument
// may allow longer), scripts after 30 s.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const repoDir = resolve(here, '../../..');
export const buildDir = process.env.QUILL_BUILD_DIR ?? join(repoDir, 'build');
export const automationBinary = join(buildDir, 'quillaron_runtime_automation');

const COMMAND_TIMEOUT_MS = 30_000;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

export class WebDriverError extends Error {
  constructor(error, message) {
    super(`${error}: ${message}`);
    this.error = error;
  }
}

// A port the system reports free on 127.0.0.1.
export function freePort() {
  return new Promise((done, failed) => {
    const server = createServer();
    server.once('error', failed);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

async function request(method, url, body, timeoutMs = COMMAND_TIMEOUT_MS) {
  const response = await fetch(url, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  const answer = await response.json();
  if (!response.ok) {
    const value = answer.value ?? {};
    throw new WebDriverError(value.error ?? `HTTP ${response.status}`, value.message ?? JSON.stringify(answer));
  }
  return answer.value;
}

export async function startDriver({ env = {} } = {}) {
  for (let attempt = 0; ; attempt++) {
    const port = await freePort();
    const child = spawn('WebKitWebDriver', [`--port=${port}`], {
      env: { ...process.env, ...env },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    let log = '';
    child.stderr.on('data', (chunk) => (log += chunk));
    const url = `http://127.0.0.1:${port}`;
    const stop = async () => {
      if (child.exitCode !== null || child.signalCode !== null) return;
      const ended = new Promise((done) => child.once('exit', done));
      child.kill('SIGTERM');
      const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
      await ended;
      clearTimeout(timer);
    };
    for (let i = 0; i < 100 && child.exitCode === null; i++) {
      try {
        const status = await request('GET', `${url}/status`, undefined, 1000);
        if (status.ready) return { url, port, process: child, stop, log: () => log };
      } catch {
        // not listening yet
      }
      await sleep(50);
    }
    await stop();
    // Someone took the port between our probe and the driver's bind: retry.
    if (attempt >= 2) throw new Error(`WebKitWebDriver did not start: ${log}`);
  }
}

export class Session {
  constructor(driver, id) {
    this.driver = driver;
    this.id = id;
  }

  command(method, path, body, timeoutMs = COMMAND_TIMEOUT_MS) {
    return request(method, `${this.driver.url}/session/${this.id}${path}`, body, timeoutMs);
  }

  executeSync(script, ...args) {
    return this.command('POST', '/execute/sync', { script, args });
  }

  executeAsync(script, ...args) {
    return this.command('POST', '/execute/async', { script, args });
  }

  invoke(cmd, args) {
    return this.executeAsync(
      `const [cmd, args, done] = arguments;
       window.__QUILLARON_BRIDGE__.invoke(cmd, args).then(
         (value) => done({ ok: true, value: value === undefined ? null : value }),
         (error) => done({ ok: false, error: typeof error === 'string' ? error : String(error), errorType: typeof error }));`,
      cmd,
      args,
    );
  }

  async waitFor(script, timeoutMs = 15_000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.executeSync(script).catch(() => undefined);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`timed out waiting for: ${script}`);
      await sleep(50);
    }
  }

  async findElement(css) {
    const found = await this.command('POST', '/element', { using: 'css selector', value: css });
    return Object.values(found)[0];
  }

  click(elementId) {
    return this.command('POST', `/element/${elementId}/click`, {});
  }

  type(elementId, text) {
    return this.command('POST', `/element/${elementId}/value`, { text });
  }

  clear(elementId) {
    return this.command('POST', `/element/${elementId}/clear`, {});
  }

  title() {
    return this.command('GET', '/title');
  }

  url() {
    return this.command('GET', '/url');
  }

  navigate(url) {
    return this.command('POST', '/url', { url });
  }

  windowRect() {
    return this.command('GET', '/window/rect');
  }

  windowHandles() {
    return this.command('GET', '/window/handles');
  }

  async delete() {
    await request('DELETE', `${this.driver.url}/session/${this.id}`, undefined, 10_000);
  }
}

export async function newSession(driver, { binary = automationBinary, args = [] } = {}) {
  const created = await request('POST', `${driver.url}/session`, {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } } },
  });
  const session = new Session(driver, created.sessionId);
  await session.command('POST', '/timeouts', { script: COMMAND_TIMEOUT_MS });
  return session;
}

export async function withSession(options, fn) {
  const { env = {}, dataHome } = options ?? {};
  const ownData = dataHome === undefined ? mkdtempSync(join(tmpdir(), 'quill-e2e-')) : undefined;
  const driver = await startDriver({ env: { ...env, XDG_DATA_HOME: dataHome ?? ownData } });
  let session;
  try {
    session = await newSession(driver, options ?? {});
    return await fn(session);
  } finally {
    if (session) await session.delete().catch(() => {});
    await driver.stop();
    if (ownData) rmSync(ownData, { recursive: true, force: true });
  }
}
