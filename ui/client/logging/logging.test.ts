import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../test/fake-host';
import { createPageState } from '../page/page-state';
import * as correlation from './correlation';
import * as log from './log';
import { maskLogValue, serializeLogValue } from './mask';

// A fresh page: its own correlation counter.
async function load() {
  return { ...log, ...correlation, page: createPageState() };
}

let fake: FakeHost | null = null;
afterEach(() => {
  fake?.uninstall();
  fake = null;
});

function nested(levels: number): Record<string, unknown> {
  let value: Record<string, unknown> = { leaf: 'x' };
  for (let i = levels - 1; i > 0; i -= 1) value = { n: i, child: value };
  return value;
}

describe('masking', () => {
  it('redacts sensitive keys at any depth and in any case', () => {
    expect(
      maskLogValue({
        password: { any: 'thing' },
        user: { name: 'a', sessionToken: 't', PassWort: 1 },
        list: [{ accessToken: 'x', ok: 2 }],
        clientSecrets: ['a', 'b'],
        Authorization: 'Bearer x',
        credentialId: null,
        auth: { token: 't' },
        authContext: { userId: 3 },
      }),
    ).toEqual({
      password: '[REDACTED]',
      user: { name: 'a', sessionToken: '[REDACTED]', PassWort: '[REDACTED]' },
      list: [{ accessToken: '[REDACTED]', ok: 2 }],
      clientSecrets: '[REDACTED]',
      Authorization: '[REDACTED]',
      credentialId: '[REDACTED]',
      auth: { token: '[REDACTED]' },
      authContext: { userId: 3 },
    });
  });

  it('cuts records below depth 8 but keeps plain values', () => {
    const masked = JSON.stringify(maskLogValue(nested(10)));
    // Depths 0 to 8 stay with their members; the record at depth 9 is cut.
    expect(masked).toBe(JSON.stringify(nested(10)).replace('{"leaf":"x"}', '"[MaxDepth]"'));
    const wrap = (value: unknown, times: number): unknown => (times === 0 ? value : wrap([value], times - 1));
    // Ten arrays: the innermost stands at depth 9.
    expect(maskLogValue(wrap('deep', 10))).toEqual(wrap('[MaxDepth]', 9));
  });

  it('replaces what cannot be written as JSON, never throwing', () => {
    const cyclic: Record<string, unknown> = { a: 1 };
    cyclic.self = cyclic;
    const getter = Object.defineProperty({}, 'x', {
      enumerable: true,
      get() {
        throw new Error('boom');
      },
    });
    const revoked = Proxy.revocable({}, {});
    revoked.revoke();
    for (const value of [10n, getter, revoked.proxy, () => 1, undefined]) {
      expect(serializeLogValue(value)).toBe('"[unserializable]"');
    }
    expect(serializeLogValue(cyclic)).toContain('"[MaxDepth]"');
    expect(serializeLogValue({ at: new Date(0) })).toBe('{"at":"1970-01-01T00:00:00.000Z"}');
  });
});

describe('correlation ids', () => {
  it('take up to four letters or digits of the last part and a page-wide counter', async () => {
    const m = await load();
    expect(m.newCorrelationId(m.page, 'addTodo')).toBe('addt001');
    expect(m.newCorrelationId(m.page, 'sys:startup')).toBe('star002');
    expect(m.newCorrelationId(m.page, 'screen:set-state')).toBe('sets003');
    expect(m.newCorrelationId(m.page, 'a:')).toBe('act004');
    expect(m.newCorrelationId(m.page, '')).toBe('act005');
    for (let i = 6; i < 1000; i += 1) m.newCorrelationId(m.page, 'x');
    expect(m.newCorrelationId(m.page, 'x')).toBe('x000');
    expect(m.newCorrelationId(m.page, 'x')).toBe('x001');
  });
});

describe('writing entries', () => {
  it('sends nothing outside the host', async () => {
    const m = await load();
    await expect(m.logActionEvent(m.page, 'addTodo', 'ActionStarted', { params: { a: 1 } })).resolves.toBeUndefined();
    await expect(m.withLoadLogging(m.page, 'sys:load', {}, async () => 7)).resolves.toBe(7);
  });

  it('never sends an entry about the log action', async () => {
    fake = installFakeHost();
    const m = await load();
    await m.logActionEvent(m.page, 'log', 'ActionStarted');
    expect(fake.calls).toEqual([]);
  });

  it('tells absent values from given nulls', async () => {
    fake = installFakeHost();
    const m = await load();
    await m.logActionEvent(m.page, 'addTodo', 'ActionStarted');
    await m.logActionEvent(m.page, 'addTodo', 'ActionCompleted', { params: null, result: { password: 'p' }, error: 'bad', durationMs: 'x' });
    await m.logSystemEvent(m.page, 'sys:error', 'Error', { level: 'Error', error: new Error('broken') });
    expect(fake.calls[0]).toEqual({
      command: 'run_app_action',
      args: {
        configId: '',
        actionId: 'log',
        params: {
          level: 'Information',
          event: 'ActionStarted',
          actionId: 'addTodo',
          correlationId: 'addt001',
          durationMs: null,
          paramsJson: null,
          resultJson: null,
          error: null,
        },
      },
    });
    expect(fake.logEntries()[1]).toMatchObject({ paramsJson: 'null', resultJson: '{"password":"[REDACTED]"}', error: 'bad', durationMs: null });
    expect(fake.logEntries()[2]).toMatchObject({ level: 'Error', actionId: 'sys:error', correlationId: 'erro003', error: 'broken' });
  });

  it('never fails its caller', async () => {
    fake = installFakeHost({ failures: { run_app_action: 'host gone' } });
    const m = await load();
    await expect(m.logActionEvent(m.page, 'a', 'ActionStarted', { params: 10n, error: { message: 5 } })).resolves.toBeUndefined();
    fake.uninstall();
    window.__ORVEX_TEST_RUNTIME__ = {
      isAvailable: () => {
        throw new Error('broken test host');
      },
      invoke: () => {
        throw new Error('sync failure');
      },
    };
    await expect(m.logActionEvent(m.page, 'a', 'ActionStarted')).resolves.toBeUndefined();
    delete window.__ORVEX_TEST_RUNTIME__;
  });
});

describe('withLoadLogging', () => {
  it('logs a start and a completion with one correlation id', async () => {
    fake = installFakeHost();
    const m = await load();
    const value = await m.withLoadLogging(m.page, 'sys:load', { relativePath: 'a.json' }, async () => ({ big: 'value' }), () => ({ status: 'loaded' }));
    expect(value).toEqual({ big: 'value' });
    const [started, completed] = fake.logEntries();
    expect(started).toMatchObject({ event: 'ActionStarted', correlationId: 'load001', paramsJson: '{"relativePath":"a.json"}', durationMs: null });
    expect(completed).toMatchObject({ event: 'ActionCompleted', correlationId: 'load001', paramsJson: null, resultJson: '{"status":"loaded"}' });
    expect(completed!.durationMs).toBeTypeOf('number');
  });

  it('logs a failure at level Error and passes it on', async () => {
    fake = installFakeHost();
    const m = await load();
    await expect(m.withLoadLogging(m.page, 'sys:load', { p: 1 }, () => Promise.reject('host says no'))).rejects.toBe('host says no');
    expect(fake.logEntries()[1]).toMatchObject({
      level: 'Error',
      event: 'ActionFailed',
      paramsJson: '{"p":1}',
      resultJson: '{"status":1,"message":"host says no"}',
    });
  });
});
