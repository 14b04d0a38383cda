import { describe, expect, it } from 'vitest';
import { stackLayoutOf, stackSeries, type StackLayout } from './chart-stack';

const points = [
  { a: 10, b: 30 },
  { a: 20, b: -10 },
  { a: 0, b: 0 },
];

describe('stacked series', () => {
  it.each<[string, StackLayout, [number, number][][], [number, number]]>([
    ['end to end', 'stack', [[[0, 10], [0, 20], [0, 0]], [[10, 40], [20, 10], [0, 0]]], [0, 40]],
    ['apart on either side of zero', 'stackDiverging', [[[0, 10], [0, 20], [0, 0]], [[10, 40], [-10, 0], [0, 0]]], [-10, 40]],
    ['as shares, a zero total left as it is', 'stackExpand', [[[0, 0.25], [0, 2], [0, 0]], [[0.25, 1], [2, 1], [0, 0]]], [0, 2]],
  ])('%s', (_, layout, spans, domain) => {
    expect(stackSeries(points, ['a', 'b'], layout)).toEqual({ spans, domain });
  });

  it('counts a missing value as zero and has no domain without points', () => {
    expect(stackSeries([{ a: 5 }], ['a', 'b'], 'stack').spans).toEqual([[[0, 5]], [[5, 5]]]);
    expect(stackSeries([], ['a'], 'stack')).toEqual({ spans: [[]] });
  });

  it.each<[string, number, StackLayout | null]>([
    ['stack', 2, 'stack'],
    ['stackExpand', 2, 'stackExpand'],
    ['stackDiverging', 1, 'stackDiverging'],
    ['stacked', 2, 'stack'],
    ['auto', 2, 'stackDiverging'],
    ['auto', 1, null],
    ['group', 2, null],
    ['overlap', 2, null],
  ])('layout %s of %i series stacks as %s', (layout, count, expected) => {
    expect(stackLayoutOf(layout, count)).toBe(expected);
  });
});
