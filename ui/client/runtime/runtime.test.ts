import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../test/fake-host';
import * as adapter from '../bridge/adapter';
import * as events from '../logging/host-events';
import { createPageState } from '../page/page-state';
import * as commands from './commands';
import * as host from './host';

// A fresh page per test: the runtime is chosen and the event counter runs per page.
async function load() {
  return { ...host, ...commands, ...adapter, ...events, page: createPageState() };
}

let fake: FakeHost | null = null;
afterEach(() => {
  fake?.uninstall();
  fake = null;
  delete window.__QUILLARON_BRIDGE__;
  localStorage.clear();
});

describe('outside the host', () => {
  it('fails every command in the page and answers the id query with null', async () => {
    const m = await load();
    expect(m.page.store).toBe('browser');
    await expect(m.invokeHostCommand(m.page, 'embedded_config_overlay')).rejects.toThrow('Runtime command "embedded_config_overlay" is not registered.');
    await expect(m.invokeHostCommand(m.page, 'exit_app')).rejects.toThrow('Runtime command "exit_app" is only available inside the host runtime.');
    await expect(m.runHostAction(m.page, 'addTodo')).rejects.toThrow('Runtime command "run_app_action" is only available inside the host runtime.');
    await expect(m.readHostActiveConfigId(m.page)).resolves.toBeNull();
    await expect(m.initializeRuntimeData(m.page)).resolves.toBeUndefined();
  });

  it('ignores a test host without isAvailable', async () => {
    const invoke = vi.fn(async () => 'shop');
    window.__ORVEX_TEST_RUNTIME__ = { invoke };
    const m = await load();
    await expect(m.readHostActiveConfigId(m.page)).resolves.toBeNull();
    await expect(m.invokeHostCommand(m.page, 'read_active_config_id')).rejects.toThrow('only available inside the host runtime');
    expect(invoke).not.toHaveBeenCalled();
    delete window.__ORVEX_TEST_RUNTIME__;
  });

  it('delivers emitted events to local listeners until the subscription ends', async () => {
    const m = await load();
    const seen: unknown[] = [];
    const end = m.listenHostEvent(m.page, 'x:ping', (payload) => seen.push(payload));
    m.page.runtime.emit('x:ping', 5);
    end();
    m.page.runtime.emit('x:ping', 6);
    expect(seen).toEqual([5]);
  });
});

describe('with a test host', () => {
  beforeEach(() => {
    fake = installFakeHost({ activeConfigId: 'shop' });
  });

  it('refuses unregistered commands before sending', async () => {
    const m = await load();
    await expect(m.invokeHostCommand(m.page, 'embedded_config_overlay')).rejects.toThrow('is not registered.');
    await expect(m.invokeHostCommand(m.page, 'toString')).rejects.toThrow('Runtime command "toString" is not registered.');
    expect(fake!.calls).toEqual([]);
  });

  it('sends each wrapper the exact argument record', async () => {
    localStorage.setItem('dravelin:active-config', '  crm  ');
    const m = await load();
    expect(m.page.hostConfigId).toBe('crm');
    await m.readHostActiveConfigId(m.page);
    await m.initializeRuntimeData(m.page);
    await m.queryHostResource(m.page, { resourceId: 'todos' });
    await m.queryHostResource(m.page, { resourceId: 'todos', columns: ['text'], sort: { key: 'text', direction: 'desc' }, params: { a: 1 } });
    m.page.sendConfigToHost('shop');
    await m.runHostAction(m.page, 'addTodo', { text: 'x' });
    await m.requestHostService(m.page, { serviceId: 's', method: 'GET', url: 'http://127.0.0.1/x' });
    expect(fake!.calls).toEqual([
      { command: 'read_active_config_id', args: undefined },
      { command: 'initialize_runtime_data', args: { configId: 'crm' } },
      { command: 'query_resource', args: { configId: 'crm', resourceId: 'todos', columns: [], params: {} } },
      {
        command: 'query_resource',
        args: { configId: 'crm', resourceId: 'todos', columns: ['text'], sort: { key: 'text', direction: 'desc' }, params: { a: 1 } },
      },
      { command: 'run_app_action', args: { configId: 'shop', actionId: 'addTodo', params: { text: 'x' } } },
      { command: 'request_service', args: { request: { serviceId: 's', method: 'GET', url: 'http://127.0.0.1/x' } } },
    ]);
    expect(Object.hasOwn(fake!.calls[2]!.args!, 'sort')).toBe(false);
  });

  it('passes host failures on as the plain text', async () => {
    fake!.uninstall();
    fake = installFakeHost({ failures: { run_app_action: 'no such action' } });
    const m = await load();
    await expect(m.runHostAction(m.page, 'x')).rejects.toBe('no such action');
  });

  it('logs each received host event with its own correlation ids', async () => {
    const handlers = new Map<string, (payload: unknown) => void>();
    (window.__ORVEX_TEST_RUNTIME__ as { listen?: unknown }).listen = (event: string, handler: (payload: unknown) => void) => {
      handlers.set(event, handler);
      return () => handlers.delete(event);
    };
    const m = await load();
    const seen: unknown[] = [];
    m.listenHostEvent(m.page, 'x:ping', (payload) => seen.push(payload));
    m.listenHostEvent(m.page, '!!', () => {});
    handlers.get('x:ping')!({ password: 'p', n: 1 });
    handlers.get('!!')!(null);
    await vi.waitFor(() => expect(fake!.logEntries()).toHaveLength(2));
    expect(seen).toEqual([{ password: 'p', n: 1 }]);
    expect(fake!.logEntries()).toEqual([
      {
        level: 'Information',
        event: 'EventReceived',
        actionId: 'x:ping',
        correlationId: 'ping001',
        durationMs: null,
        paramsJson: '{"payload":{"password":"[REDACTED]","n":1}}',
        resultJson: null,
        error: null,
      },
      expect.objectContaining({ actionId: '!!', correlationId: 'evt002', paramsJson: '{"payload":null}' }),
    ]);
  });
});

describe('desktop bridge', () => {
  function installBridge(listen: QuillaronBridge['listen'] = () => Promise.reject('listening is not allowed')) {
    const invoke = vi.fn(async (command: string, args?: unknown) => {
      if (command === 'run_app_action') return Promise.reject('unknown action');
      return { command, args };
    });
    window.__QUILLARON_BRIDGE__ = { invoke, listen };
    return invoke;
  }

  it('passes the name and arguments to the bridge unchanged', async () => {
    const invoke = installBridge();
    const m = await load();
    const args = { configId: 'x', relativePath: 'screens/a.screen.json' };
    expect(m.page.store).toBe('host');
    await expect(m.invokeHostCommand(m.page, 'read_runtime_config_text', args)).resolves.toEqual({ command: 'read_runtime_config_text', args });
    expect(invoke.mock.calls[0]![1]).toBe(args);
    await expect(m.invokeHostCommand(m.page, 'run_app_action', {})).rejects.toBe('unknown action');
  });

  it('ignores a refused subscription', async () => {
    installBridge();
    const m = await load();
    const end = m.listenHostEvent(m.page, 'x', () => {});
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(() => end()).not.toThrow();
  });

  it('ends a subscription that completes after it was ended', async () => {
    let complete!: () => void;
    let deliver!: (event: { payload?: unknown }) => void;
    const unlisten = vi.fn();
    installBridge((_event, handler) => {
      deliver = handler;
      return new Promise((resolve) => (complete = () => resolve(unlisten)));
    });
    const m = await load();
    const seen: unknown[] = [];
    const end = m.listenHostEvent(m.page, 'x', (payload) => seen.push(payload));
    await vi.waitFor(() => expect(complete).toBeTypeOf('function'));
    end();
    complete();
    await vi.waitFor(() => expect(unlisten).toHaveBeenCalledTimes(1));
    deliver({ payload: 1 });
    expect(seen).toEqual([]);
  });
});
