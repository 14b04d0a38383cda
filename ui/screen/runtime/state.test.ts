import { describe, expect, it, vi } from 'vitest';
import { captureAuthContext } from './auth-capture';
import { emitDebugLog } from './debug-events';
import { resolveScreenData, screenDataOf } from './screen-data';
import { readSlots, writeStateKey } from './state-keys';
import { createRuntimeState } from './state-store';

describe('runtime state store', () => {
  it('copies the initial record and tells listeners of every write, also an update that returns the same record', () => {
    const initial = { a: 1 };
    const store = createRuntimeState(initial);
    const seen: unknown[] = [];
    store.subscribe((value) => seen.push(value));
    store.update((value) => value);
    store.set({ b: 2 });
    expect(seen).toHaveLength(3);
    expect(seen[0]).not.toBe(initial);
    expect(seen[0]).toEqual({ a: 1 });
    expect(seen[2]).toEqual({ b: 2 });
  });
});

describe('set-state keys', () => {
  it.each([
    ['a.b', 'own', { 'a.b': 1 }, {}],
    ['state.x', 'own', { 'state.x': 1 }, {}],
    ['global.user', 'own', {}, { user: 1 }],
    ['$global.user', 'own', {}, { user: 1 }],
    ['global.user', 'local', { user: 1 }, {}],
    ['global.user', 'none', { 'global.user': 1 }, {}],
  ] as const)('%s with a %s global store', (key, kind, local, global) => {
    const l = {};
    const g = {};
    writeStateKey(key, 1, l, g, kind);
    expect([l, g]).toEqual([local, global]);
  });

  it('reads only valid slot entries', () => {
    expect(readSlots({ a: { screenId: 'x', params: [1], showTitle: 'yes' }, b: { screenId: '' }, c: 5 })).toEqual({ a: { screenId: 'x' } });
  });
});

describe('screen data', () => {
  const files: Record<string, unknown> = { 'f1.data.json': { a: 1, b: 0 }, 'f2.data.json': { c: 2 }, 'list.data.json': [1, 2] };
  const load = vi.fn(async (file: string) => {
    if (!(file in files)) throw new Error(`missing ${file}`);
    return files[file];
  });

  it.each([
    ['an array of references, skipping a number', ['f1.data.json', { file: 'f2.data.json', as: 'b' }, 5], { a: 1, b: { c: 2 } }],
    ['a reference with an empty `as`', { file: 'f2.data.json', as: '' }, { c: 2 }],
    ['a file holding a list', 'list.data.json', {}],
    ['a list file under `as`', { file: 'list.data.json', as: 'l' }, { l: {} }],
    ['a `file` that is not text', { file: 3 }, {}],
    ['no data', 0, {}],
    ['inline data', { x: 1 }, { x: 1 }],
  ])('%s', async (_name, data, expected) => {
    const screen = await resolveScreenData({ data }, load);
    expect(screenDataOf(screen)).toEqual(expected);
  });

  it('keeps the earlier data when a file fails', async () => {
    const screen = await resolveScreenData({ data: 'f1.data.json' }, load);
    (screen as Record<string, unknown>).data = ['f1.data.json', 'gone.data.json'];
    await expect(resolveScreenData(screen, load)).rejects.toThrow('missing gone.data.json');
    expect(screenDataOf(screen)).toEqual({ a: 1, b: 0 });
  });
});

describe('authentication capture', () => {
  const capture = (result: unknown, previous: Record<string, unknown> = {}) => {
    const store = createRuntimeState(previous);
    captureAuthContext(store, result);
    return store.get();
  };

  it('builds the record from a token row with scopes', () => {
    const state = capture({ rows: [{ accessToken: 't', scopes: ['admin', 7], user: { id: 'u7' } }] });
    expect(state).toMatchObject({ isAuthenticated: true, isAdmin: true, userId: null, userLogin: 'u7', language: 'en' });
    expect(state.authContext).toMatchObject({ token: 't', accessToken: 't', roles: ['admin', '7'] });
  });

  it('takes only the authContext record of an HTTP body', () => {
    const auth = { user: { id: 3, displayName: 'Ann' }, tenant: { id: 9, name: 'Co' }, roles: ['Admin'], preferences: { darkMode: 'TRUE', language: 'de' } };
    const state = capture({ rowsAffected: 0, rows: [], data: { authContext: auth, other: 1 } }, { darkMode: true });
    expect(state).toEqual({
      isAuthenticated: true, authContext: auth, userId: 3, userLogin: '', userName: 'Ann',
      companyId: 9, companyName: 'Co', isAdmin: false, darkMode: false, language: 'de',
    });
  });

  it.each([
    ['a first row without auth', { rows: [{ id: 1 }] }],
    ['a list', [{ accessToken: 't' }]],
    ['no rows', { rows: [] }],
  ])('leaves the global state alone for %s', (_name, result) => {
    expect(capture(result, { darkMode: true })).toEqual({ darkMode: true });
  });

  it('keeps the previous darkMode when the preference is missing', () => {
    expect(capture({ authContext: {} }, { darkMode: 1 }).darkMode).toBe(true);
  });
});

describe('debug events', () => {
  it('dispatches the detail with a fractional clock', () => {
    const details: unknown[] = [];
    const listener = (event: Event) => details.push((event as CustomEvent).detail);
    window.addEventListener('orvex:debug-log', listener);
    emitDebugLog('screen:render', 'screen-mounted', { screenId: 'a' });
    window.removeEventListener('orvex:debug-log', listener);
    expect(details).toEqual([{ actionId: 'screen:render', phase: 'screen-mounted', clientMs: expect.any(Number), params: { screenId: 'a' } }]);
  });
});
