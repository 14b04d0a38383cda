import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost, type FakeHostOptions } from '../test/fake-host';
import { ResourceLoadError } from '../client/errors/resource-load-error';
import { createPageState } from '../client/page/page-state';
import { createAppSession, type SessionOptions, type StartupState } from './startup';

declare const happyDOM: { setURL(url: string): void };

const validConfig = {
  app: { name: 'Shop', description: 'Orders and customers' },
  routes: [{ path: '/', screenId: 'home', auth: 'public' }],
  screens: ['home.screen.json', 'config-error.screen.json', 'resource-error.screen.json'],
};

let host: FakeHost | null = null;
let stopSession: (() => void) | null = null;

/** A fresh page in the host with the given overlay configuration (none: no overlay). */
async function startSession(overlay?: unknown, options: Pick<SessionOptions, 'loadErrorScreen' | 'whileLoading'> = {}, answers: FakeHostOptions['answers'] = {}) {
  happyDOM.setURL('http://127.0.0.1:4100/index.html');
  host = installFakeHost({
    activeConfigId: overlay === undefined ? null : 'shop',
    files: overlay === undefined ? {} : { 'app.config.json': JSON.stringify(overlay) },
    answers,
  });
  const page = createPageState();
  const reload = vi.fn();
  const session = createAppSession(page, { ...options, reload });
  const states: StartupState[] = [];
  session.start((state) => states.push(state));
  stopSession = () => session.stop();
  // The first load of a run compiles the configuration path: allow for a busy machine.
  await vi.waitFor(() => expect(states.at(-1)?.loading).toBe(false), { timeout: 10_000 });
  return { session, states, reload, host };
}

interface SentEntry {
  level: string;
  event: string;
  actionId: string;
  correlationId: string;
  error: string | null;
  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  params: any;
  // eslint-disable-next-line @typescript-eslint/no-explicit-any
  result: any;
}

/** The log entries with their JSON texts parsed. */
function entries(fake: FakeHost): SentEntry[] {
  return fake.logEntries().map((entry) => ({
    level: String(entry.level),
    event: String(entry.event),
    actionId: String(entry.actionId),
    correlationId: String(entry.correlationId),
    error: entry.error === null ? null : String(entry.error),
    params: entry.paramsJson === null ? null : JSON.parse(String(entry.paramsJson)),
    result: entry.resultJson === null ? null : JSON.parse(String(entry.resultJson)),
  }));
}

afterEach(() => {
  stopSession?.();
  stopSession = null;
  host?.uninstall();
  host = null;
  vi.restoreAllMocks();
  localStorage.clear();
});

describe('page start-up', () => {
  it('logs the start, loads and parses the configuration, then logs its completion', async () => {
    const { session, states } = await startSession(validConfig);
    expect(session.sessionId).toBe('apps001');
    // The configuration is shown before loading ends.
    expect(states.map((s) => [s.config !== null, s.loading])).toEqual([[true, true], [true, false]]);
    expect(states.at(-1)?.config?.app.name).toBe('Shop');

    const log = entries(host!);
    expect(log.map((e) => [e.actionId, e.event, e.level, e.correlationId])).toEqual([
      ['sys:startup', 'Startup', 'Information', 'apps001'],
      ['sys:load', 'ActionStarted', 'Information', 'load002'],
      ['sys:load', 'ActionCompleted', 'Information', 'load002'],
      ['sys:startup', 'StartupCompleted', 'Information', 'apps001'],
    ]);
    expect(log[0]?.params).toEqual({ sessionId: '[REDACTED]', path: '/index.html', userAgent: navigator.userAgent });
    expect(log[3]?.params).toEqual({ sessionId: '[REDACTED]', durationMs: expect.any(Number) });
    expect(log[3]?.result).toEqual({ status: 'ready', appName: 'Shop', routeCount: 1, screenCount: 3 });
    expect(host!.commands()).toEqual(['read_active_config_id', 'read_runtime_config_text']);
  });

  it('does the work it is handed while the host answers: after the first request, before the configuration is shown', async () => {
    const seen: { commands: string[]; events: string[] }[] = [];
    const whileLoading = vi.fn(() => seen.push({ commands: host!.commands(), events: entries(host!).map((e) => e.event) }));
    // The host takes a while to answer its first command, as a real one does.
    const slowFirstAnswer = () => new Promise((done) => setTimeout(() => done('shop'), 20));
    const { states } = await startSession(validConfig, { whileLoading }, { read_active_config_id: slowFirstAnswer });
    expect(whileLoading).toHaveBeenCalledTimes(1);
    expect(seen[0]?.commands[0]).toBe('read_active_config_id');
    expect(seen[0]?.events).not.toContain('StartupCompleted');
    expect(states.at(-1)?.config?.app.name).toBe('Shop');
  });

  it('records a load failure, logs it and finishes with status error', async () => {
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { states } = await startSession();
    const last = states.at(-1);
    expect(last?.config).toBeNull();
    expect(last?.configFailure).toEqual({ message: 'Bundled application configuration not found for "".', issues: [] });
    expect(consoleError).toHaveBeenCalledWith('Failed to parse app config:', last?.configFailure);

    stopSession?.();
    const log = entries(host!).filter((e) => e.actionId !== 'sys:startup' && e.actionId !== 'sys:load');
    expect(log.map((e) => [e.actionId, e.event, e.level, e.correlationId.slice(0, 4)])).toEqual([
      ['sys:error', 'Error', 'Error', 'appe'],
      ['sys:finish', 'Finish', 'Information', 'apps'],
    ]);
    expect(log[0]?.error).toBe('Bundled application configuration not found for "".');
    expect(log[0]?.params).toMatchObject({ sessionId: '[REDACTED]', source: 'config', issues: '[]' });
    expect(log[0]?.params.stack).toContain('Bundled application configuration not found');
    expect(log[1]?.params).toEqual({ sessionId: '[REDACTED]', reason: 'component-destroy', path: '/index.html', durationMs: expect.any(Number) });
    expect(log[1]?.result).toEqual({ status: 'error' });
  });

  it('keeps the issues of a refused configuration and asks for its error screen', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const loadErrorScreen = vi.fn(async (file: string) => ({ id: file }));
    const raw = { ...validConfig, errorScreens: { config: 'Broken.screen.json' } };
    const { states } = await startSession(raw, { loadErrorScreen });
    const message = '"errorScreens.config" references missing screen "Broken".';
    expect(states.at(-1)?.configFailure).toEqual({ message, issues: [{ path: 'errorScreens.config', code: 'missing_screen', message }] });
    expect(loadErrorScreen).toHaveBeenCalledWith('Broken.screen.json');
    expect(states.at(-1)?.configErrorScreen).toEqual({ id: 'Broken.screen.json' });
    const error = entries(host!).find((e) => e.actionId === 'sys:error');
    expect(error?.params.issues).toBe(JSON.stringify([{ path: 'errorScreens.config', code: 'missing_screen', message }]));
    expect(error?.params.stack).toBe('');
  });

  it('logs a failing error screen load and falls back to the message', async () => {
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { states } = await startSession(undefined, { loadErrorScreen: async () => { throw 'no such screen'; } });
    expect(states.at(-1)?.configErrorScreen).toBeNull();
    expect(consoleError).toHaveBeenCalledWith('Failed to load config error screen:', 'no such screen');
    const errors = entries(host!).filter((e) => e.actionId === 'sys:error');
    expect(errors.map((e) => [e.params.source, e.error])).toEqual([
      ['config', 'Bundled application configuration not found for "".'],
      ['config-error-screen', 'no such screen'],
    ]);
  });
});

describe('page session events', () => {
  const since = (fake: FakeHost, count: number) => entries(fake).slice(count);

  it('writes one finish entry for pagehide followed by beforeunload', async () => {
    const { host: fake } = await startSession(validConfig);
    const before = fake.logEntries().length;
    window.dispatchEvent(new Event('pagehide'));
    window.dispatchEvent(new Event('beforeunload'));
    stopSession?.();
    const log = since(fake, before);
    expect(log.map((e) => [e.actionId, e.params.reason])).toEqual([['sys:finish', 'pagehide']]);
    expect(log[0]?.result).toEqual({ status: 'finished' });
  });

  it('logs window errors and unhandled rejections and goes on', async () => {
    const { host: fake } = await startSession(validConfig);
    const before = fake.logEntries().length;
    const thrown = new Error('boom');
    window.dispatchEvent(new ErrorEvent('error', { error: thrown, message: 'Uncaught Error: boom', filename: 'a.js', lineno: 3, colno: 7 }));
    window.dispatchEvent(new ErrorEvent('error', { message: 'Script error.' }));
    const rejection = Object.assign(new Event('unhandledrejection'), { reason: { message: 404 } });
    window.dispatchEvent(rejection);
    await vi.waitFor(() => expect(fake.logEntries().length).toBe(before + 3));
    const log = since(fake, before);
    expect(log.map((e) => [e.params.source, e.error, e.level])).toEqual([
      ['window.error', 'boom', 'Error'],
      ['window.error', 'Script error.', 'Error'],
      ['window.unhandledrejection', '404', 'Error'],
    ]);
    expect(log[0]?.params).toMatchObject({ message: 'Uncaught Error: boom', filename: 'a.js', line: 3, column: 7 });
    expect(log[0]?.params.stack).toContain('boom');
  });

  it('logs resource load errors with their fields', async () => {
    const { host: fake } = await startSession(validConfig);
    const before = fake.logEntries().length;
    const error = new ResourceLoadError({ kind: 'screen', resource: 'orders.screen', owner: 'home.screen', callTree: ['home', 'orders'] });
    window.dispatchEvent(new CustomEvent('orvex:resource-load-error', { detail: error }));
    window.dispatchEvent(new CustomEvent('orvex:resource-load-error', { detail: 'odd' }));
    await vi.waitFor(() => expect(fake.logEntries().length).toBe(before + 2));
    const [first, second] = since(fake, before);
    expect(first?.params).toEqual({
      sessionId: '[REDACTED]', source: '', kind: 'screen', resource: 'orders.screen', detail: '', owner: 'home.screen',
      // "source" of the resource error replaces the page error's own source, as its extra params come later.
      attempted: '', callTree: 'home -> orders', path: '', stack: expect.stringContaining('ResourceLoadError'),
    });
    expect(first?.error).toBe(error.message);
    expect(second?.params).toEqual({ sessionId: '[REDACTED]', source: 'resource-load', stack: '' });
    expect(second?.error).toBe('odd');
  });

  it('logs debug events that name an action and a phase', async () => {
    const { host: fake } = await startSession(validConfig);
    const before = fake.logEntries().length;
    const debug = (detail: unknown) => window.dispatchEvent(new CustomEvent('orvex:debug-log', { detail }));
    debug({ actionId: 'screen:render', phase: 'mounted', clientMs: 12.6, params: { screenId: 'home', authToken: 't' } });
    debug({ actionId: 'screen:render', clientMs: 1 });
    debug('text');
    await vi.waitFor(() => expect(fake.logEntries().length).toBe(before + 1));
    const [entry] = since(fake, before);
    expect([entry?.actionId, entry?.event, entry?.level, entry?.correlationId.slice(0, 4)]).toEqual(['sys:debug', 'Debug', 'Debug', 'rend']);
    expect(entry?.params).toEqual({ phase: 'mounted', clientMs: 13, screenId: 'home', authToken: '[REDACTED]' });
  });

  it('logs a runtime update and then reloads', async () => {
    const { host: fake, reload } = await startSession(validConfig);
    const before = fake.logEntries().length;
    window.dispatchEvent(new CustomEvent('dravelin:runtime-resources-updated', { detail: { configId: 'shop', reason: 'poll', digest: 'd', fileCount: 3 } }));
    await vi.waitFor(() => expect(reload).toHaveBeenCalledOnce());
    const [entry] = since(fake, before);
    expect([entry?.actionId, entry?.event, entry?.correlationId.slice(0, 4)]).toEqual(['sys:runtime-update', 'EventReceived', 'runt']);
    expect(entry?.params).toEqual({ sessionId: '[REDACTED]', configId: 'shop', reason: 'poll', digest: 'd', fileCount: 3 });
  });

  it('stops listening once destroyed', async () => {
    const { host: fake } = await startSession(validConfig);
    stopSession?.();
    const before = fake.logEntries().length;
    window.dispatchEvent(new ErrorEvent('error', { message: 'late' }));
    window.dispatchEvent(new Event('pagehide'));
    await new Promise((done) => setTimeout(done, 10));
    expect(fake.logEntries().length).toBe(before);
  });
});
