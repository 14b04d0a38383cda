import { describe, expect, it } from 'vitest';
import { buildEvaluationContext } from './context';
import { callComputedFunction, computedFunctions, isComputedFunction } from './computed';
import { dynamicValueForm } from './dynamic-values';
import { resolveValue } from './evaluate';
import { lookupPath } from './path';
import { parseStateTarget, storeForTarget } from './state-target';

const context = {
  name: 'Ada',
  none: null,
  'a/b': 'slash',
  'm~n': 'tilde',
  '': 'empty-named',
  rows: [{ name: 'first' }, { name: 'second' }],
  nested: { deep: { value: 3 } },
  tags: ['a', null, 3],
  state: { name: 'Grace', flag: true },
  stored: { $ref: 'name' },
};

describe('dynamic value forms', () => {
  it.each<[string, unknown, string | null]>([
    ['when with value', { when: true, value: 1 }, 'conditional'],
    ['when with fallback only', { when: true, fallback: 1 }, 'conditional'],
    ['when without value or fallback', { when: true, $ref: 'name' }, 'reference'],
    ['when, value and $ref', { when: true, value: 1, $ref: 'name' }, 'conditional'],
    ['$ref text', { $ref: 'name' }, 'reference'],
    ['ref text', { ref: 'name' }, 'reference'],
    ['ref not text', { ref: 1 }, null],
    ['$logic', { $logic: null }, 'logic'],
    ['logic', { logic: { var: 'x' } }, 'logic'],
    ['computed', { computed: 'upper' }, 'computed'],
    ['$computed', { $computed: 'upper' }, 'computed'],
    ['computed not text', { computed: 5 }, null],
    ['list', [{ $ref: 'name' }], null],
    ['null', null, null],
    ['inherited key only', Object.create({ $ref: 'name' }), null],
  ])('%s', (_name, value, form) => {
    expect(dynamicValueForm(value)).toBe(form);
  });
});

describe('lookupPath', () => {
  it.each<[string, string, unknown]>([
    ['dotted', 'nested.deep.value', 3],
    ['"$." prefix', '$.name', 'Ada'],
    ['trimmed', '  name ', 'Ada'],
    ['empty path', '  ', undefined],
    ['list index', 'rows.0.name', 'first'],
    ['list length', '$.rows.length', 2],
    ['index with leading zero', 'rows.01', undefined],
    ['index past the end', 'rows.5', undefined],
    ['other member of a list', 'rows.name', undefined],
    ['length of a text', 'name.length', undefined],
    ['into null', 'none.x', undefined],
    ['found null', 'none', null],
    ['pointer', '/rows/1/name', 'second'],
    ['pointer with ~1', '/a~1b', 'slash'],
    ['pointer with ~0', '/m~0n', 'tilde'],
    ['pointer "/" reads the empty-named member', '/', 'empty-named'],
    ['empty dotted segment', 'nested..value', undefined],
    ['inherited member', 'constructor', undefined],
    ['inherited member below', 'nested.toString', undefined],
    ['__proto__', '__proto__', undefined],
  ])('%s', (_name, path, value) => {
    expect(lookupPath(context, path)).toBe(value);
  });

  it('walks nothing from a context that is not a record', () => {
    expect(lookupPath(null as never, 'a')).toBeUndefined();
  });
});

describe('resolveValue', () => {
  it.each<[string, unknown, unknown]>([
    ['conditional, true', { when: '${state.flag}', value: { $ref: 'name' }, fallback: 'no' }, 'Ada'],
    ['conditional, false resolves the fallback', { when: false, value: 1, fallback: { $ref: 'state.name' } }, 'Grace'],
    ['conditional, true without value', { when: true, fallback: 'F' }, undefined],
    ['conditional, failing when counts as false', { when: '$ ===', value: 1, fallback: 2 }, 2],
    ['reference, found', { $ref: 'name', ref: 'state.name' }, 'Ada'],
    ['reference, ref when $ref is not text', { $ref: 1, ref: 'state.name' }, 'Grace'],
    ['reference, found null is not the fallback', { $ref: 'none', fallback: 'F' }, null],
    ['reference, missing gives the fallback unresolved', { $ref: 'gone', fallback: { $ref: 'name' } }, { $ref: 'name' }],
    ['reference, missing without fallback', { $ref: 'gone' }, undefined],
    ['logic', { $logic: { cat: [{ var: 'name' }, '!'] } }, 'Ada!'],
    ['logic, null $logic gives way to logic', { $logic: null, logic: { var: 'state.name' } }, 'Grace'],
    ['logic, unknown operation', { logic: { nope: [] }, fallback: 'F' }, 'F'],
    ['logic reaching an inherited function', { logic: { var: 'constructor.constructor' }, fallback: 'F' }, 'F'],
    ['logic result is not resolved again', { logic: { var: 'stored' } }, { $ref: 'name' }],
    ['reference result is not resolved again', { $ref: 'stored' }, { $ref: 'name' }],
    ['computed', { computed: 'upper', args: [{ $ref: 'name' }] }, 'ADA'],
    ['computed before $computed', { computed: 'lower', $computed: 'upper', args: ['Ab'] }, 'ab'],
    ['$computed when computed is null', { computed: null, $computed: 'upper', args: ['Ab'] }, 'AB'],
    ['computed arguments are not expressions', { computed: 'upper', args: ['$state.name'] }, '$STATE.NAME'],
    ['computed, unknown function', { computed: 'eval', args: [], fallback: 'F' }, 'F'],
    ['computed, inherited name', { computed: 'constructor', fallback: 'F' }, 'F'],
    ['computed, args not a list', { computed: 'count', args: 'x', fallback: 'F' }, 'F'],
    ['computed, args absent', { computed: 'concat' }, ''],
    ['computed, absent argument takes the default', { computed: 'join', args: [['a', 'b'], { $ref: 'gone' }] }, 'a, b'],
    ['computed, failing call', { computed: 'formatCurrency', args: [1, 'EURO'], fallback: 'F' }, 'F'],
    ['list', [{ $ref: 'name' }, 'x', [{ $ref: 'none' }]], ['Ada', 'x', [null]]],
    ['record of no form is not searched', { a: { $ref: 'name' } }, { a: { $ref: 'name' } }],
    ['text', '${name}', '${name}'],
  ])('%s', (_name, value, resolved) => {
    expect(resolveValue(value, context)).toEqual(resolved);
  });

  it('stops at a fixed depth on lists nested far deeper than real data, leaving what lies below as it is', () => {
    let deep: unknown = { $ref: 'name' };
    for (let i = 0; i < 20_000; i++) deep = [deep];
    const resolved = resolveValue(deep, context);
    let level = resolved;
    for (let i = 0; i < 8; i++) level = (level as unknown[])[0];
    expect(Array.isArray(level)).toBe(true);
    // A shallow list still resolves all the way down.
    let shallow: unknown = { $ref: 'name' };
    for (let i = 0; i < 100; i++) shallow = [shallow];
    let inner = resolveValue(shallow, context);
    for (let i = 0; i < 100; i++) inner = (inner as unknown[])[0];
    expect(inner).toBe('Ada');
    // A computed function writes such a list out only down to that depth.
    expect(resolveValue({ computed: 'concat', args: [deep, '!'] }, context)).toBe('!');
  });
});

describe('computed functions', () => {
  const call = (name: string, ...args: unknown[]) => callComputedFunction(name, args);

  it('are exactly the ten', () => {
    expect(Object.keys(computedFunctions).sort()).toEqual(
      ['concat', 'configAsset', 'count', 'formatCurrency', 'formatNumber', 'join', 'lower', 'range', 'statusClass', 'upper'],
    );
    expect(isComputedFunction('toString')).toBe(false);
    expect(() => call('nope')).toThrow('Unknown computed function "nope".');
  });

  it.each<[string, string, unknown[], unknown]>([
    ['count of a list', 'count', [[1, 2]], 2],
    ['count of a text', 'count', ['abc'], 0],
    ['range of 3.7', 'range', [3.7], [0, 1, 2]],
    ['range of "2"', 'range', ['2'], [0, 1]],
    ['range of -1', 'range', [-1], []],
    ['range of null', 'range', [null], []],
    ['range of "abc"', 'range', ['abc'], []],
    ['join default separator', 'join', [['a', null, 3]], 'a, , 3'],
    ['join null separator', 'join', [['a', 'b'], null], 'ab'],
    ['join of a non-list', 'join', ['ab'], ''],
    ['upper, full case mapping', 'upper', ['straße'], 'STRASSE'],
    ['lower', 'lower', [['A', 'B']], 'a,b'],
    ['formatNumber', 'formatNumber', [1234.5678], '1.234,568'],
    ['formatNumber rounds half away from zero', 'formatNumber', [-2.0005], '-2,001'],
    ['formatNumber of text', 'formatNumber', ['1e6'], '1.000.000'],
    ['formatNumber in another locale', 'formatNumber', [1234.5, 'en-US'], '1,234.5'],
    ['formatCurrency', 'formatCurrency', [1234.5], '1.234,50\u00a0€'],
    ['formatCurrency negative', 'formatCurrency', [-5], '-5,00\u00a0€'],
    ['formatCurrency of junk is zero', 'formatCurrency', ['abc'], '0,00\u00a0€'],
    ['formatCurrency USD in en-US', 'formatCurrency', [3, 'USD', 'en-US'], '$3.00'],
    ['concat', 'concat', ['a', 1, null, true, [1, 2]], 'a1true1,2'],
    ['statusClass done', 'statusClass', ['Done'], 'border-emerald-200 bg-emerald-50 text-emerald-700'],
    ['statusClass undone', 'statusClass', ['undone'], 'border-emerald-200 bg-emerald-50 text-emerald-700'],
    ['statusClass inactive', 'statusClass', ['inactive'], 'border-emerald-200 bg-emerald-50 text-emerald-700'],
    ['statusClass processing error', 'statusClass', ['processing error'], 'border-amber-200 bg-amber-50 text-amber-700'],
    ['statusClass stopped', 'statusClass', ['STOPPED'], 'border-red-200 bg-red-50 text-red-700'],
    ['statusClass null', 'statusClass', [null], 'border-border bg-muted text-muted-foreground'],
    ['configAsset of ""', 'configAsset', [''], ''],
  ])('%s', (_name, name, args, result) => {
    expect(callComputedFunction(name, args)).toEqual(result);
  });

  it('makes ranges up to the limit', () => {
    const range = callComputedFunction('range', [100_000]) as number[];
    expect([range.length, range[99_999]]).toEqual([100_000, 99_999]);
  });

  it.each<[string, string, unknown[]]>([
    ['range above the limit', 'range', [100_001]],
    ['malformed locale', 'formatNumber', [1, 'de_DE!']],
    ['null locale', 'formatNumber', [1, null]],
    ['currency of two letters', 'formatCurrency', [1, 'EU']],
    ['currency of digits', 'formatCurrency', [1, '978']],
    ['malformed currency locale', 'formatCurrency', [1, 'EUR', '??']],
  ])('%s fails, so the fallback is used', (_name, name, args) => {
    expect(() => callComputedFunction(name, args)).toThrow();
    expect(resolveValue({ computed: name, args, fallback: 'F' }, {})).toBe('F');
  });
});

describe('state targets', () => {
  it.each<[string, string, string]>([
    ['global.user', 'global', 'user'],
    ['$global.userName', 'global', 'userName'],
    ['state.count', 'local', 'count'],
    ['$state.count', 'local', 'count'],
    ['stateful', 'local', 'stateful'],
    ['globals.x', 'local', 'globals.x'],
  ])('%s', (key, target, rest) => {
    expect(parseStateTarget(key)).toEqual({ target, key: rest });
  });

  it('writes global targets to the local store when there is no global store', () => {
    const local = { id: 'local' };
    const global = { id: 'global' };
    expect(storeForTarget({ target: 'global', key: 'a' }, local, global)).toBe(global);
    expect(storeForTarget({ target: 'global', key: 'a' }, local, null)).toBe(local);
    expect(storeForTarget({ target: 'local', key: 'a' }, local, global)).toBe(local);
  });
});

describe('buildEvaluationContext', () => {
  it('lays params, action, state, then the named members', () => {
    const params = { a: 'param', b: 'param', c: 'param' };
    const state = { b: 'state', params: 'hidden' };
    const built = buildEvaluationContext({
      params,
      action: { c: 'action', event: { value: 1 } },
      state,
      global: { user: 'u' },
      named: { a: 'named' },
    });
    expect(built).toEqual({
      a: 'named',
      b: 'state',
      c: 'action',
      event: { value: 1 },
      params,
      $params: params,
      state,
      $state: state,
      global: { user: 'u' },
      $global: { user: 'u' },
    });
    expect(buildEvaluationContext({ params: {}, state: {} })).not.toHaveProperty('global');
  });

  it('keeps a "__proto__" key of data as a plain member', () => {
    const state = JSON.parse('{"__proto__": {"polluted": true}}') as Record<string, unknown>;
    const built = buildEvaluationContext({ params: {}, state });
    expect(Object.getPrototypeOf(built)).toBe(Object.prototype);
    expect(lookupPath(built, '__proto__.polluted')).toBe(true);
  });
});
