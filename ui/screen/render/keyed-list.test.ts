import { describe, expect, it } from 'vitest';
import { KeyedList, type ItemKey } from './keyed-list';

interface Item {
  key: ItemKey;
  value: string;
}

// Runs passes over one list and records what each pass did, as "gone a before b", "kept b=2", "made c".
function passes(...keysPerPass: ItemKey[][]): string[][] {
  const list = new KeyedList<Item>();
  return keysPerPass.map((keys, pass) => {
    const done: string[] = [];
    list.update(
      keys.map((key) => ({ key, value: `${key}@${pass}` })),
      {
        gone: (item, next) => done.push(`gone ${item.key} before ${next?.key ?? 'end'}`),
        kept: (item, entry) => {
          item.value = entry.value;
          done.push(`kept ${item.key}`);
        },
        made: (entry) => {
          done.push(`made ${entry.key}`);
          return { ...entry };
        },
        placed: () => {},
      },
    );
    done.push(`order ${list.order.map((item) => item.value).join(' ')}`);
    return done;
  });
}

describe('KeyedList', () => {
  it.each([
    { name: 'first pass makes every item, last first', passes: [['a', 'b']], last: ['made b', 'made a', 'order a@0 b@0'] },
    { name: 'a kept key keeps its item and takes the new entry', passes: [['a', 'b'], ['a', 'b']], last: ['kept b', 'kept a', 'order a@1 b@1'] },
    {
      name: 'gone items name the item after them before the pass',
      passes: [['a', 'b', 'c'], ['b']],
      last: ['gone a before b', 'gone c before end', 'kept b', 'order b@1'],
    },
    { name: 'new keys between kept ones', passes: [['a', 'c'], ['a', 'b', 'c']], last: ['kept c', 'made b', 'kept a', 'order a@1 b@1 c@1'] },
    { name: 'an empty pass takes everything out', passes: [['a', 'b'], []], last: ['gone a before b', 'gone b before end', 'order '] },
    { name: 'numbers and texts are different keys', passes: [[1], ['1']], last: ['gone 1 before end', 'made 1', 'order 1@1'] },
  ])('$name', ({ passes: keys, last }) => {
    expect(passes(...keys).at(-1)).toEqual(last);
  });

  it('clear hands every item over once and forgets them', () => {
    const list = new KeyedList<Item>();
    const hooks = { gone: () => {}, kept: () => {}, made: (entry: Item) => ({ ...entry }), placed: () => {} };
    list.update([{ key: 'a', value: 'a' }, { key: 'b', value: 'b' }], hooks);
    const cleared: ItemKey[] = [];
    list.clear((item) => cleared.push(item.key));
    expect(cleared).toEqual(['a', 'b']);
    expect(list.order).toEqual([]);
    const made: ItemKey[] = [];
    list.update([{ key: 'a', value: 'a' }], { ...hooks, made: (entry) => (made.push(entry.key), { ...entry }) });
    expect(made).toEqual(['a']);
  });
});
