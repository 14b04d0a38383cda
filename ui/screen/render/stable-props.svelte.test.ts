import { flushSync } from 'svelte';
import { expect, it } from 'vitest';
import { stableProps } from './stable-props.svelte';

it('tells the readers of a prop, given or not, only of changes to that prop and of keys that come or go', () => {
  const bag = stableProps({ a: 1 });
  const readers = {
    a: () => bag.view.a,
    b: () => bag.view.b,
    'has b': () => 'b' in bag.view,
    keys: () => Reflect.ownKeys(bag.view).join(','),
  };
  const runs: Record<string, number> = {};
  const seen: Record<string, unknown> = {};
  const stop = $effect.root(() => {
    for (const [name, read] of Object.entries(readers)) {
      $effect(() => {
        seen[name] = read();
        runs[name] = (runs[name] ?? 0) + 1;
      });
    }
  });
  flushSync();

  const cases: [string, Record<string, unknown>, Record<string, unknown>, string[]][] = [
    ['a changes', { a: 2 }, { a: 2, b: undefined, 'has b': false, keys: 'a' }, ['a']],
    ['a is written the same', { a: 2 }, { a: 2, b: undefined, 'has b': false, keys: 'a' }, []],
    ['b comes', { a: 2, b: 3 }, { a: 2, b: 3, 'has b': true, keys: 'a,b' }, ['b', 'has b', 'keys']],
    ['b changes', { a: 2, b: 4 }, { a: 2, b: 4, 'has b': true, keys: 'a,b' }, ['b']],
    ['a goes', { b: 4 }, { a: undefined, b: 4, 'has b': true, keys: 'b' }, ['a', 'keys']],
    ['a comes back', { b: 4, a: 2 }, { a: 2, b: 4, 'has b': true, keys: 'b,a' }, ['a', 'keys']],
  ];
  for (const [name, next, values, rerun] of cases) {
    const before = { ...runs };
    bag.update(next);
    flushSync();
    const ran = Object.keys(readers).filter((reader) => runs[reader] !== before[reader]);
    expect([name, seen, ran]).toEqual([name, values, rerun]);
  }
  stop();
});
