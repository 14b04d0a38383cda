import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../test/fake-host';
import { registerCache } from '../cache/registry';
import type { AppConfig } from '../base/app-config';
import { createPageState, type PageState } from '../page/page-state';
import { appActionEvents } from './client-action-handlers';
import { dispatchAppAction, findActionDefinition } from './dispatch';
import { AppActionBusinessError } from './outcome';
import { outcomeData, runAppAction } from './run-app-action';
import { runConfigAction } from './run-config-action';

const actions = [
  { id: 'addTodo', kind: 'runtime' },
  { id: 'save', kind: 'runtime', errorMessage: 'Could not save.' },
  { id: 'blankMessage', kind: 'runtime', errorMessage: '' },
  { id: 'load', kind: 'http', service: 'api', path: '/items', method: 'POST' },
  { id: 'go', kind: 'navigate', route: '/orders' },
  { id: 'goNowhere', kind: 'navigate' },
  { id: 'set', kind: 'local-state' },
  { id: 'quit', kind: 'exit' },
  { id: 'odd', kind: 'toString' },
];
const config = {
  actions,
  services: { api: { type: 'http', baseUrl: 'http://127.0.0.1:9' } },
} as unknown as AppConfig;
const action = (id: string) => actions.find((entry) => entry.id === id);

const todoResult = { lastInsertId: 1, rows: [], rowsAffected: 1 };

function hostWith(answers: Record<string, unknown> = {}, failures?: Record<string, string>): FakeHost {
  fake = installFakeHost({
    failures,
    answers: {
      run_app_action: (args: { actionId: string }) => (args.actionId === 'addTodo' ? todoResult : { lastInsertId: null, rows: [], rowsAffected: 1 }),
      ...answers,
    },
  });
  // A page chooses its host once: a new page sees this one.
  page = createPageState();
  return fake;
}

let fake: FakeHost | null = null;
let page: PageState;
beforeEach(() => {
  page = createPageState();
});
afterEach(() => {
  fake?.uninstall();
  fake = null;
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('dispatchAppAction', () => {
  it.each([
    ['a system id', 'sys:load', 'System action "sys:load" cannot be invoked from screen JSON.'],
    ['an unknown id', 'nope', 'Unknown action "nope".'],
    ['an unregistered kind', 'odd', 'Action "odd" uses unregistered kind "toString".'],
    ['a navigate action without route', 'goNowhere', 'Action "goNowhere" is not a navigate action.'],
    ['a runtime action outside the host', 'addTodo', 'Runtime command "run_app_action" is only available inside the host runtime.'],
  ])('fails for %s', async (_name, actionId, message) => {
    await expect(dispatchAppAction(page, config, { actionId })).rejects.toThrow(message);
  });

  it('runs nothing outside the host when asked to skip, before looking at the kind', async () => {
    for (const actionId of ['addTodo', 'odd', 'go']) {
      await expect(dispatchAppAction(page, config, { actionId, skipOutsideHost: true })).resolves.toEqual({ action: action(actionId) });
    }
    hostWith();
    await expect(dispatchAppAction(page, config, { actionId: 'addTodo', params: { text: 'milk' }, skipOutsideHost: true })).resolves.toEqual({ action: action('addTodo'), result: todoResult });
    expect(fake!.calls).toEqual([{ command: 'run_app_action', args: { configId: '', actionId: 'addTodo', params: { text: 'milk' } } }]);
  });

  it('answers navigation and local-state outcomes', async () => {
    await expect(dispatchAppAction(page, config, { actionId: 'go' })).resolves.toEqual({ action: action('go'), navigate: '/orders' });
    await expect(dispatchAppAction(page, config, { actionId: 'set' })).resolves.toEqual({ action: action('set') });
  });

  it('exits through the Android bridge, else the host without waiting, else by closing the window', async () => {
    const close = vi.spyOn(window, 'close').mockImplementation(() => {});
    await dispatchAppAction(page, config, { actionId: 'quit' });
    expect(close).toHaveBeenCalledTimes(1);

    let answer: (value: unknown) => void = () => {};
    hostWith({ exit_app: () => new Promise((resolve) => (answer = resolve)) });
    await expect(dispatchAppAction(page, config, { actionId: 'quit' })).resolves.toEqual({ action: action('quit') });
    expect(fake!.commands()).toEqual(['exit_app']);
    answer(null);

    const exitApp = vi.fn();
    vi.stubGlobal('OrvexAndroid', { exitApp });
    await dispatchAppAction(page, config, { actionId: 'quit' });
    expect(exitApp).toHaveBeenCalledTimes(1);
    expect(fake!.commands()).toEqual(['exit_app']);
    expect(close).toHaveBeenCalledTimes(1);
  });
});

describe('screen:reset_cache', () => {
  it('resets the caches, announces it, and reloads only for the boolean true', async () => {
    const order: string[] = [];
    registerCache(page, { id: 'test:order', reset: () => void order.push('reset') });
    const reload = vi.spyOn(window.location, 'reload').mockImplementation(() => void order.push('reload'));
    const announced: unknown[] = [];
    const listener = (event: Event) => announced.push((event as CustomEvent).detail);
    appActionEvents(page).addEventListener('screen:cache_reset', listener);

    const textual = await dispatchAppAction(page, config, { actionId: 'screen:reset_cache', params: { reload: 'true' } });
    expect(textual).toEqual({ action: findActionDefinition(config, 'screen:reset_cache'), result: { reset: true, reload: false } });
    expect(reload).not.toHaveBeenCalled();
    await dispatchAppAction(page, config, { actionId: 'screen:reset_cache', params: { reload: true } });
    expect(order).toEqual(['reset', 'reset', 'reload']);
    expect(announced).toEqual([
      { actionId: 'screen:reset_cache', reload: false },
      { actionId: 'screen:reset_cache', reload: true },
    ]);
    appActionEvents(page).removeEventListener('screen:cache_reset', listener);
  });

  it('ends a failing reset as its business error', async () => {
    const broken = new Error('disk gone');
    hostWith();
    registerCache(page, { id: 'test:order', reset: () => Promise.reject(broken) });
    const failure = await runAppAction(page, config, { actionId: 'screen:reset_cache' }).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(AppActionBusinessError);
    expect(failure).toMatchObject({ name: 'AppActionBusinessError', message: 'Could not reset screen cache.', cause: broken });
    expect(fake!.logEntries()[1]).toMatchObject({ level: 'Information', event: 'ActionCompleted', paramsJson: null, resultJson: '{"status":1,"message":"Could not reset screen cache."}' });
  });
});

describe('runAppAction', () => {
  it('logs the start, runs, then logs the completion with the action status', async () => {
    hostWith();
    const outcome = await runAppAction(page, config, { actionId: 'addTodo', params: { text: 'milk', auth: { accessToken: 'secret' } } });
    expect(outcome.result).toEqual(todoResult);
    const [started, run, completed] = fake!.calls;
    expect(run).toMatchObject({ command: 'run_app_action', args: { actionId: 'addTodo' } });
    expect(started!.args!.params).toMatchObject({ event: 'ActionStarted', actionId: 'addTodo', paramsJson: '{"text":"milk","auth":{"accessToken":"[REDACTED]"}}' });
    const entry = completed!.args!.params as Record<string, unknown>;
    expect(entry).toMatchObject({
      level: 'Information',
      event: 'ActionCompleted',
      correlationId: (started!.args!.params as Record<string, unknown>).correlationId,
      paramsJson: null,
      resultJson: '{"status":0,"message":"","lastInsertId":1,"rows":[],"rowsAffected":1}',
    });
    expect(entry.durationMs).toBeTypeOf('number');
  });

  it('logs what an http action answered', async () => {
    hostWith({ request_service: { status: 200, ok: true, body: '{"items":[{"id":1}],"total":1}', fromCache: false } });
    await runAppAction(page, config, { actionId: 'load' });
    expect(fake!.logEntries()[1]!.resultJson).toBe('{"status":0,"message":"","rowsAffected":1,"rows":[{"id":1}],"data":{"items":[{"id":1}],"total":1}}');
  });

  it('logs a failure without errorMessage as ActionFailed and passes it on unchanged', async () => {
    hostWith();
    await expect(runAppAction(page, config, { actionId: 'sys:startup' })).rejects.toThrow('System action "sys:startup" cannot be invoked from screen JSON.');
    expect(fake!.logEntries().map((entry) => entry.event)).toEqual(['ActionStarted', 'ActionFailed']);
    fake!.uninstall();
    hostWith({ run_app_action: (args: { actionId: string }) => (args.actionId === 'log' ? null : Promise.reject('database locked')) });
    await expect(runAppAction(page, config, { actionId: 'blankMessage', params: { a: 1 } })).rejects.toBe('database locked');
    expect(fake!.logEntries()[1]).toMatchObject({ level: 'Error', event: 'ActionFailed', paramsJson: '{"a":1}', resultJson: '{"status":1,"message":"database locked"}' });
  });

  it('turns a failure of an action with errorMessage into a business error', async () => {
    const failure = await runAppAction(page, config, { actionId: 'save', skipOutsideHost: false }).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(AppActionBusinessError);
    expect(failure).toMatchObject({ message: 'Could not save.', cause: new Error('Runtime command "run_app_action" is only available inside the host runtime.') });
  });

  it.each([
    ['a record result', { result: { a: 1 } }, { a: 1 }],
    ['an array result', { result: [1] }, { data: [1] }],
    ['a null result', { result: null }, { data: null }],
    ['a route', { navigate: '/x' }, { navigate: '/x' }],
    ['nothing', {}, undefined],
  ])('reports the data of %s', (_name, outcome, data) => {
    expect(outcomeData({ action: action('set') as never, ...outcome })).toEqual(data);
  });
});

describe('runConfigAction and findActionDefinition', () => {
  it('answers the bare result of configured actions only', async () => {
    await expect(runConfigAction(page, config, { actionId: 'addTodo', params: { text: 'milk' } })).resolves.toEqual(todoResult);
    await expect(runConfigAction(page, config, { actionId: 'addTodo', params: {} })).rejects.toThrow('Missing text parameter.');
    for (const actionId of ['go', 'set', 'screen:reset_cache', 'nope']) await expect(runConfigAction(page, config, { actionId })).resolves.toBeNull();
    hostWith();
    await expect(runConfigAction(page, config, { actionId: 'addTodo', params: { text: 'x' } })).resolves.toEqual(todoResult);
    expect(fake!.logEntries()).toEqual([]);
  });

  it('finds configured actions first, then client actions', () => {
    expect(findActionDefinition(config, 'go')).toBe(action('go'));
    expect(findActionDefinition(config, 'screen:reset_cache')).toMatchObject({ kind: 'client', errorMessage: 'Could not reset screen cache.' });
    expect(findActionDefinition(config, 'constructor')).toBeNull();
  });
});
