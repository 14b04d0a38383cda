import { describe, expect, it } from 'vitest';
import { stackLayoutOf, stackSeries, type StackLayout } from './chart-stack';
import { chartCardView } from './chart-card';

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

describe('the card hands its stack over', () => {
  const rows = [
    { date: '2024-01-01', desktop: 10, mobile: 30 },
    { date: '2024-01-02', desktop: 20, mobile: 5 },
  ];
  it.each<[string, Record<string, unknown>, string | undefined, [number, number] | undefined]>([
    ['an area stacks by default', { chartType: 'area' }, 'yDomain', [0, 40]],
    ['stacked bars', { chartType: 'bar', seriesLayout: 'stack' }, 'yDomain', [0, 40]],
    ['stacked horizontal bars along x', { chartType: 'bar', seriesLayout: 'stack', orientation: 'horizontal' }, 'xDomain', [0, 40]],
    ['grouped bars do not stack', { chartType: 'bar' }, undefined, undefined],
    ['an automatic layout of two series stacks apart, and the axis spans the stack', { chartType: 'area', seriesLayout: 'auto' }, 'yDomain', [0, 40]],
    ['an overlapping area does not stack', { chartType: 'area', seriesLayout: 'overlap' }, undefined, undefined],
    ['lines do not stack', { chartType: 'line', seriesLayout: 'stack' }, undefined, undefined],
  ])('%s', (_, props, axis, domain) => {
    const view = chartCardView({ data: rows, xKey: 'date', series: [{ key: 'desktop' }, { key: 'mobile' }], ...props }, '');
    expect(view.stack?.domain).toEqual(domain);
    if (axis) expect(view.bounds[axis as 'xDomain' | 'yDomain']).toEqual(domain);
    else expect(view.bounds.yDomain).toBeUndefined();
  });
});
