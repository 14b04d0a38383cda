import { describe, expect, it } from 'vitest';
import { conflictingBuiltClasses, physicalLonghands, placeRuntimeRules, type BuiltRule, type CompiledRule } from './class-order';

describe('physical longhands', () => {
  it.each<[string, string[]]>([
    ['padding-inline-start', ['padding-left', 'padding-right']],
    ['margin-block-end', ['margin-top', 'margin-bottom']],
    ['inset-inline-start', ['left', 'right']],
    ['border-inline-end-width', ['border-left-width', 'border-right-width']],
    ['border-start-end-radius', ['border-top-left-radius', 'border-top-right-radius', 'border-bottom-left-radius', 'border-bottom-right-radius']],
    ['min-inline-size', ['min-width']],
    ['block-size', ['height']],
    ['-webkit-user-select', ['user-select']],
    ['--tw-border-style', ['--tw-border-style']],
    ['padding-left', ['padding-left']],
    ['display', ['display']],
  ])('%s', (property, longhands) => {
    expect(physicalLonghands(property)).toEqual(longhands);
  });
});

const rule = (classes: string[], properties: string[]): BuiltRule => ({ classes, properties: new Set(properties) });
const compiled = (candidate: string, properties: string[] = []): CompiledRule => ({ candidate, text: `.${candidate}{}`, properties: new Set(properties) });

describe('run-time rules among the built ones', () => {
  // The built sheet in its own order: p-4, px-4, pl-2, w-8, top-0, hover:px-4 (two rules).
  const built = [
    rule(['p-4'], ['padding-top', 'padding-left']),
    rule(['px-4'], ['padding-left', 'padding-right']),
    rule(['pl-2'], ['padding-left']),
    rule(['w-8'], ['width']),
    rule(['top-0'], ['top']),
    rule(['hover:px-4'], ['padding-left']),
    rule(['hover:px-4'], ['padding-right']),
  ];
  const isBuilt = (name: string) => built.some((r) => r.classes.includes(name));

  it('asks for exactly the built classes that set a property a run-time class sets', () => {
    expect([...conflictingBuiltClasses(built, [compiled('pr-[3px]', ['padding-right'])])]).toEqual(['px-4', 'hover:px-4']);
    expect([...conflictingBuiltClasses(built, [compiled('h-[3px]', ['height'])])]).toEqual([]);
  });

  it.each<[string, CompiledRule[], [number, string][]]>([
    ['a shorthand before a longer one', [compiled('p-4'), compiled('p-[10px]'), compiled('px-4')], [[1, '.p-[10px]{}']]],
    ['after the built rule it follows, before the next', [compiled('px-4'), compiled('px-[18px]'), compiled('pl-2')], [[2, '.px-[18px]{}']]],
    ['after every rule of a class', [compiled('hover:px-4'), compiled('hover:pl-[1px]')], [[7, '.hover:pl-[1px]{}']]],
    ['at the start before every built one', [compiled('static-[x]'), compiled('p-4')], [[0, '.static-[x]{}']]],
    [
      'several at one place in the compiler order',
      [compiled('px-4'), compiled('px-[1px]'), compiled('px-[2px]'), compiled('w-8'), compiled('w-[3px]')],
      [[2, '.px-[1px]{}'], [2, '.px-[2px]{}'], [4, '.w-[3px]{}']],
    ],
  ])('%s', (_name, rules, expected) => {
    expect(placeRuntimeRules(built, rules, isBuilt).map((p) => [p.before, p.text])).toEqual(expected);
  });
});
