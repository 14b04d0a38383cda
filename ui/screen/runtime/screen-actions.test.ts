import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { parseAppConfig } from '../layout/parse-app-config';
import { createPageState, type PageState } from '../../client/page/page-state';
import { installFakeHost as installHost, type FakeHost, type FakeHostOptions } from '../../test/fake-host';
import { applyEffects, createEffectRuntime, disposeEffectRuntime, toPlainJsonValue } from './effects';
import { runScreenActions, type ScreenActionInputs } from './screen-actions';
import { createRuntimeState, type RuntimeState } from './state-store';

const config = parseAppConfig({
  app: { name: 'Test' },
  routes: [{ path: '/', screenId: 'home' }],
  screens: ['home.screen.json', 'config-error.screen.json', 'resource-error.screen.json'],
  actions: [
    { id: 'saveThing', kind: 'runtime' },
    { id: 'saveOrSay', kind: 'runtime', errorMessage: 'Save failed' },
    { id: 'login', kind: 'runtime', storeAuth: true, onSuccess: [{ kind: 'navigate', route: '/done' }] },
  ],
});

let host: FakeHost;
// The page picks its runtime once, so each fake host comes with a fresh page state.
const installFakeHost = (options: FakeHostOptions = {}): FakeHost => {
  const fake = installHost(options);
  page = createPageState();
  return fake;
};
let page: PageState;
let local: RuntimeState;
const inputs = (extra: Partial<ScreenActionInputs> = {}): ScreenActionInputs => ({ page, config, runtimeState: local, globalRuntimeState: local, params: {}, ...extra });
const logged = () => host.logEntries().map((e) => [e.actionId, e.event, e.level, JSON.parse(String(e.resultJson ?? 'null'))?.status]);

beforeEach(() => {
  page = createPageState();
  local = createRuntimeState({ count: 1 });
});
afterEach(() => host?.uninstall());

describe('screen actions', () => {
  it('logs a synchronous step after it ran and an app action around the runner', async () => {
    host = installFakeHost();
    await runScreenActions([{ key: 'count', logic: { '+': [{ var: 'count' }, 1] } }, { kind: 'run-action', actionId: 'saveThing' }], inputs());
    expect(local.get().count).toBe(2);
    expect(logged()).toEqual([
      ['screen:set-state', 'ActionStarted', 'Information', undefined],
      ['screen:set-state', 'ActionCompleted', 'Information', 0],
      ['screen:run-action:saveThing', 'ActionStarted', 'Information', undefined],
      ['saveThing', 'ActionStarted', 'Information', undefined],
      ['saveThing', 'ActionCompleted', 'Information', 0],
      ['screen:run-action:saveThing', 'ActionCompleted', 'Information', 0],
    ]);
  });

  it('shows a business error in formError and goes on; any other failure ends the list', async () => {
    host = installFakeHost({ failures: { run_app_action: 'disk full' } });
    await runScreenActions([{ kind: 'run-action', actionId: 'saveOrSay' }, { key: 'after', logic: true }], inputs());
    expect(local.get()).toMatchObject({ formError: 'Save failed', after: true });
    expect(logged()).toContainEqual(['screen:run-action:saveOrSay', 'ActionCompleted', 'Information', 1]);

    await expect(runScreenActions([{ kind: 'run-action', actionId: 'saveThing' }, { key: 'late', logic: true }], inputs())).rejects.toBe('disk full');
    expect(local.get()).toMatchObject({ formError: 'disk full' });
    expect(local.get().late).toBeUndefined();
    expect(logged().at(-1)).toEqual(['screen:run-action:saveThing', 'ActionFailed', 'Error', 1]);
  });

  it.each([
    ['false runs', false, 1],
    ['a failing condition skips', '${(', 0],
    ['a false expression skips', '${count} > 5', 0],
  ])('when: %s', async (_name, when, runs) => {
    host = installFakeHost();
    await runScreenActions([{ key: 'ran', logic: true, when }], inputs());
    expect(local.get().ran === true ? 1 : 0).toBe(runs);
    expect(host.logEntries()).toHaveLength(runs * 2);
  });

  it('sends auth with runtime params and reduces lists to null, then captures a login and follows onSuccess', async () => {
    host = installFakeHost({ answers: { run_app_action: { rowsAffected: 0, lastInsertId: null, rows: [{ accessToken: 'n', scopes: ['admin'] }] } } });
    local.set({ authContext: { accessToken: 't' } });
    const popstates = vi.fn();
    window.addEventListener('popstate', popstates);
    await runScreenActions([{ kind: 'run-action', actionId: 'login', params: { list: ['a'], name: '${authContext.accessToken}' } }], inputs());
    window.removeEventListener('popstate', popstates);
    const call = host.calls.find((c) => c.command === 'run_app_action' && c.args?.actionId === 'login');
    expect(call?.args?.params).toEqual({ list: null, name: 't', auth: { accessToken: 't' }, authContext: { accessToken: 't' } });
    expect(local.get()).toMatchObject({ isAuthenticated: true, isAdmin: true });
    expect(local.get().formError).toBeUndefined();
    expect(window.location.pathname).toBe('/done');
    expect(popstates).toHaveBeenCalledTimes(1);
  });

  it('writes a global key into the local store when it is the global store, and whole when there is none', async () => {
    host = installFakeHost();
    await runScreenActions([{ key: 'global.x', logic: 1 }], inputs());
    await runScreenActions([{ key: 'global.y', logic: 2 }], inputs({ globalRuntimeState: null }));
    const global = createRuntimeState();
    await runScreenActions([{ key: '$global.z', logic: 3 }, { key: 'a.b', logic: 4 }], inputs({ globalRuntimeState: global }));
    expect(local.get()).toMatchObject({ x: 1, 'global.y': 2, 'a.b': 4 });
    expect(global.get()).toEqual({ z: 3 });
  });

  it('stores the fallback of a failing set-state, and fills and clears slots', async () => {
    host = installFakeHost();
    await runScreenActions(
      [
        { key: 'v', logic: { nope: 1 }, fallback: 'fb' },
        { kind: 'set-slot', slot: 'main', screenId: "$'det'", params: { id: '${count}' }, showTitle: true },
        { kind: 'set-slot', slot: 'side', screenId: 'other' },
        { kind: 'clear-slot', slot: 'side' },
      ],
      inputs(),
    );
    expect(local.get()).toMatchObject({ v: 'fb', __slots: { main: { screenId: 'det', params: { id: 1 }, showTitle: true } } });
  });

  it('loads a record, falling back to the matching preview row', async () => {
    host = installFakeHost({ answers: { query_resource: [] } });
    const step = { kind: 'load-record', source: 'todos', target: 'rec', params: { id: 2 }, previewRows: [{ id: 1 }, { id: '2', t: 'b' }] };
    await runScreenActions([step], inputs());
    expect(local.get()).toMatchObject({ rec: { id: '2', t: 'b' }, recLoading: false, recError: '' });
  });
});

describe('effects', () => {
  const run = (effects: unknown[], data: Record<string, unknown>, runtime = createEffectRuntime()) => {
    applyEffects({ effects, page, config, effectRuntime: runtime, runtimeState: local, globalRuntimeState: null, params: {}, data });
    return runtime;
  };
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it.each([[20], ['500'], [99.9]])('runs an interval of everyMs %s every 100 ms', async (everyMs) => {
    host = installFakeHost();
    const runtime = run([{ on: 'interval', everyMs, actions: [{ key: 'ticks', logic: { '+': [{ var: 'ticks' }, 1] } }] }], {});
    local.set({ ticks: 0 });
    await vi.advanceTimersByTimeAsync(350);
    disposeEffectRuntime(runtime);
    expect(local.get().ticks).toBe(3);
  });

  it('debounces changes to one run with the last value, and sees 1 and "1" as different', async () => {
    host = installFakeHost();
    const runtime = createEffectRuntime();
    const effect = { source: 'q', debounceMs: 300, actions: [{ key: 'seen', logic: '${q}' }] };
    for (const q of [0, 'a', 'ab', 'abc']) {
      run([effect], { q }, runtime);
      await vi.advanceTimersByTimeAsync(100);
    }
    await vi.advanceTimersByTimeAsync(300);
    expect(local.get().seen).toBe('abc');
    expect(host.logEntries().filter((e) => e.actionId === 'screen:effect:change' && e.event === 'ActionStarted')).toHaveLength(1);

    const counted = { source: 'n', actions: [{ key: 'runs', logic: { '+': [{ var: 'runs' }, 1] } }] };
    const other = createEffectRuntime();
    local.set({ runs: 0 });
    for (const n of [1, 1, '1']) run([counted], { n }, other);
    await vi.advanceTimersByTimeAsync(0);
    expect(local.get().runs).toBe(1);
  });

  it('keeps a failing interval running and logs each failure; skips an effect without actions', async () => {
    host = installFakeHost();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const effects = [{ on: 'interval', everyMs: 100, actions: [{ key: 7 }] }, { on: 'interval' }];
    const runtime = run(effects, {});
    run(effects, {}, runtime);
    await vi.advanceTimersByTimeAsync(250);
    disposeEffectRuntime(runtime);
    expect(host.logEntries().filter((e) => e.actionId === 'screen:effect:interval' && e.event === 'ActionFailed')).toHaveLength(2);
    expect(warn).toHaveBeenCalledTimes(1);
    expect(runtime.intervalTimers.size).toBe(0);
    warn.mockRestore();
    error.mockRestore();
  });

  it('turns a host event payload into plain JSON', () => {
    expect(toPlainJsonValue({ a: 1, f: () => 0, u: undefined, l: [1, Symbol('s')] })).toEqual({ a: 1, f: null, u: null, l: [1, null] });
  });
});
