import { describe, expect, it, vi } from 'vitest';
import { createRuntimeState } from '../runtime';
import { bindingParams, parseScreenBindings, syncBindings, type ResolvedBinding } from './bindings';
import { addStateDefaults, screenParams, screenStores } from './screen-scope';
import { buildShellValues } from './shell-values';
import { testConfig } from './testing/fixtures';

const binding = (childKey: string, mode: ResolvedBinding['mode'], target: 'local' | 'global', targetKey: string, initialValue?: unknown): ResolvedBinding => ({
  childKey, mode, target, targetKey, initialValue, hasInitialValue: initialValue !== undefined,
});

describe('parseScreenBindings', () => {
  const context = { who: 'Ada', global: { sel: 4 }, local: 'L' };

  it('reads plain values, binding objects and state paths, and drops write-backs without a state', () => {
    const report = vi.fn();
    const parsed = parseScreenBindings(
      {
        plain: '{{who}}',
        fromState: { state: 'global.sel' },
        fromSource: { mode: 'inputOutput', state: '$global.sel', source: '${who}' },
        out: { mode: 'output', state: 'picked' },
        withFallback: { fallback: '{{raw}}' },
        broken: { mode: 'inputOutput', value: 1 },
      },
      context,
      report,
    );
    expect(parsed).toEqual([
      binding('plain', 'input', 'local', 'plain', 'Ada'),
      binding('fromState', 'input', 'global', 'sel', 4),
      binding('fromSource', 'inputOutput', 'global', 'sel', 'Ada'),
      binding('out', 'output', 'local', 'picked', undefined),
      binding('withFallback', 'input', 'local', 'withFallback', '{{raw}}'),
    ]);
    expect(report).toHaveBeenCalledWith('Screen binding "broken" needs a "state" target for inputOutput.');
    expect(bindingParams(parsed)).toEqual({ plain: 'Ada', fromState: 4, fromSource: 'Ada', withFallback: '{{raw}}' });
    expect(parseScreenBindings(['x'], context, report)).toEqual([]);
  });
});

describe('syncBindings', () => {
  it('inputOutput on a global key: seeds the child, follows both ways, and does not echo', () => {
    const parent = createRuntimeState({});
    const global = createRuntimeState({ sel: 1 });
    const child = createRuntimeState({});
    const stop = syncBindings({ child, parent, global, bindings: [binding('value', 'inputOutput', 'global', 'sel', 1)] });
    expect(child.get()).toEqual({ value: 1 });

    const globalWrites = vi.fn();
    const childWrites = vi.fn();
    global.subscribe(globalWrites);
    child.subscribe(childWrites);
    globalWrites.mockClear();
    childWrites.mockClear();

    child.set({ ...child.get(), value: 2 });
    expect(global.get()).toEqual({ sel: 2 });
    expect(globalWrites).toHaveBeenCalledTimes(1);
    expect(childWrites).toHaveBeenCalledTimes(1); // no echo back into the child

    global.set({ sel: 3 });
    expect(child.get()).toEqual({ value: 3 });
    expect(globalWrites).toHaveBeenCalledTimes(2);

    stop();
    child.set({ value: 9 });
    expect(global.get()).toEqual({ sel: 3 });
  });

  it('writing the same value again, NaN included, notifies nobody', () => {
    const parent = createRuntimeState({ n: Number.NaN });
    const child = createRuntimeState({ n: Number.NaN });
    syncBindings({ child, parent, bindings: [binding('n', 'inputOutput', 'local', 'n', Number.NaN)] });
    const parentWrites = vi.fn();
    const childWrites = vi.fn();
    parent.subscribe(parentWrites);
    child.subscribe(childWrites);
    parent.set({ n: Number.NaN });
    expect(childWrites).toHaveBeenCalledTimes(1); // the subscription call only
    expect(parentWrites).toHaveBeenCalledTimes(2); // subscription and the set itself, nothing echoed
  });

  it('an output binding writes the child default as soon as it appears, and never reads the parent', () => {
    const parent = createRuntimeState({ picked: 'old' });
    const child = createRuntimeState({});
    syncBindings({ child, parent, global: null, bindings: [binding('choice', 'output', 'local', 'picked')] });
    addStateDefaults(child, { choice: 'first' });
    expect(parent.get()).toEqual({ picked: 'first' });
    parent.set({ picked: 'other' });
    expect(child.get()).toEqual({ choice: 'first' });
  });
});

describe('screen stores and params', () => {
  it('a screen declaring global owns the global state and starts from it alone', () => {
    const stores = screenStores({ layout: {}, global: { count: 1 }, state: { count: 99 } });
    expect(stores.state.get()).toEqual({ count: 1 });
    expect(stores.global).toBe(stores.state);
    expect(screenStores({ layout: {}, state: { a: 1 } }).global).toBeUndefined();
  });

  it('a given store keeps its keys and only gains missing defaults', () => {
    const store = createRuntimeState({ a: 'kept' });
    const given = screenStores({ layout: {}, state: { a: 'x', b: 'y' } }, store);
    expect(given.state).toBe(store);
    addStateDefaults(store, { a: 'x', b: 'y' });
    expect(store.get()).toEqual({ a: 'kept', b: 'y' });
    const writes = vi.fn();
    store.subscribe(writes);
    addStateDefaults(store, { a: 1 });
    expect(writes).toHaveBeenCalledTimes(1);
  });

  it('params lay data, params, global, shell and merged conditions in order', () => {
    const shell = buildShellValues(undefined, testConfig());
    const params = screenParams({
      screen: { layout: {}, data: { a: 1, b: 1 }, conditions: { c1: 'own', c2: 'own' } },
      params: { b: 2, conditions: { c2: 'given' } },
      global: { g: 1 },
      shell,
    });
    expect(params).toMatchObject({ a: 1, b: 2, global: { g: 1 }, $global: { g: 1 }, conditions: { c1: 'own', c2: 'given' } });
    expect(params.shell).toMatchObject({ currentPath: '', unauthenticatedRoute: '/login', unauthorizedRoute: '/denied' });
  });
});
