import { describe, expect, it } from 'vitest';
import { readValues, valueReads } from './value-reads';

describe('value reads', () => {
  it.each([
    ['plain text', 'Hello', []],
    ['a number', 3, []],
    ['placeholders', 'Page {{g.pageNumber}} of {{ /g/pageCount }}', [['g', 'pageNumber'], ['g', 'pageCount']]],
    ['an escaped dollar with a placeholder', '$${{price}}', [['price']]],
    ['a reference and its fallback', { ref: 'g.searchText', fallback: '{{empty}}' }, [['g', 'searchText'], ['empty']]],
    ['a JsonLogic rule of vars', { $logic: { '>=': [{ var: 'g.pageIndex' }, { '-': [{ var: ['g.pageCount', 1] }, 1] }] } }, [['g', 'pageIndex'], ['g', 'pageCount']]],
    ['a record and a list of such values', { a: ['{{x}}', { ref: 'y' }], b: true }, [['x'], ['y']]],
    ['a record of two members inside a rule (a literal)', { $logic: { cat: [{ a: 1, b: 2 }] } }, []],
    ['an expression', '${g.pageIndex}', null],
    ['an asset name', 'url(config-asset:logo.png)', null],
    ['the whole context', '{{/}}', null],
    ['a conditional value', { when: '${x}', value: 1 }, null],
    ['a computed value', { computed: 'concat', args: ['a'] }, null],
    ['a var of a computed path', { $logic: { var: { cat: ['g.', 'x'] } } }, null],
    ['a var of the whole data', { $logic: { var: '' } }, null],
    ['an operation over a list', { $logic: { some: [{ var: 'rows' }, { var: 'on' }] } }, null],
    ['an unknown operation', { logic: { missing: ['a'] } }, null],
  ])('%s', (_name, value, reads) => {
    expect(valueReads(value)).toEqual(reads);
  });

  const context = { g: { pageIndex: 0, label: 'x', nested: { a: 1 }, template: '{{other}}' } };
  const at = (path: string) => [path.split('.')];

  it('hands back the last values while every one is the same', () => {
    const first = readValues(context, [...at('g.pageIndex'), ...at('g.label'), ...at('g.missing')], undefined);
    expect(first).toEqual([0, 'x', undefined]);
    const changedElsewhere = { g: { ...context.g, other: 5 } };
    expect(readValues(changedElsewhere, [...at('g.pageIndex'), ...at('g.label'), ...at('g.missing')], first)).toBe(first);
    const moved = readValues({ g: { ...context.g, pageIndex: 1 } }, [...at('g.pageIndex'), ...at('g.label'), ...at('g.missing')], first);
    expect(moved).toEqual([1, 'x', undefined]);
  });

  it.each([
    ['a record', 'g.nested'],
    ['a text that is itself a template', 'g.template'],
  ])('counts %s found at a path as changed every time', (_name, path) => {
    const first = readValues(context, at(path), undefined);
    expect(readValues(context, at(path), first)).not.toBe(first);
  });
});
