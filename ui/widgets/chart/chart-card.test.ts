import { describe, expect, it } from 'vitest';
import { chartCardView } from './chart-card';

describe('the card hands its stack over', () => {
  const rows = [
    { date: '2024-01-01', desktop: 10, mobile: 30 },
    { date: '2024-01-02', desktop: 20, mobile: 5 },
  ];
  // The last column is the value axis's domain when it is not the stack's (a line's values and zero).
  it.each<[string, Record<string, unknown>, string | undefined, [number, number] | undefined, [number, number]?]>([
    ['an area stacks by default', { chartType: 'area' }, 'yDomain', [0, 40]],
    ['stacked bars', { chartType: 'bar', seriesLayout: 'stack' }, 'yDomain', [0, 40]],
    ['stacked horizontal bars along x', { chartType: 'bar', seriesLayout: 'stack', orientation: 'horizontal' }, 'xDomain', [0, 40]],
    ['grouped bars do not stack', { chartType: 'bar' }, undefined, undefined],
    ['an automatic layout of two series stacks apart, and the axis spans the stack', { chartType: 'area', seriesLayout: 'auto' }, 'yDomain', [0, 40]],
    ['an overlapping area does not stack', { chartType: 'area', seriesLayout: 'overlap' }, undefined, undefined],
    ['lines do not stack', { chartType: 'line', seriesLayout: 'stack' }, 'yDomain', undefined, [0, 30]],
  ])('%s', (_, props, axis, domain, valueDomain = domain) => {
    const view = chartCardView({ data: rows, xKey: 'date', series: [{ key: 'desktop' }, { key: 'mobile' }], ...props }, '');
    expect(view.stack?.domain).toEqual(domain);
    if (axis) expect(view.bounds[axis as 'xDomain' | 'yDomain']).toEqual(valueDomain);
    else expect(view.bounds.yDomain).toBeUndefined();
  });
});

describe('a line card hands over its value axis: its values and zero', () => {
  it.each<[string, Record<string, unknown>[], Record<string, unknown>, 'xDomain' | 'yDomain', [number, number]]>([
    ['values above zero start at zero', [{ date: '2024-01-01', desktop: 12 }, { date: '2024-01-02', desktop: 40 }], {}, 'yDomain', [0, 40]],
    ['values below zero end at zero', [{ date: '2024-01-01', desktop: -12 }, { date: '2024-01-02', desktop: -3 }], {}, 'yDomain', [-12, 0]],
    ['values either side keep both ends', [{ date: '2024-01-01', desktop: -5 }, { date: '2024-01-02', desktop: 7 }], {}, 'yDomain', [-5, 7]],
    ['a horizontal line along x', [{ date: '2024-01-01', desktop: 2 }, { date: '2024-01-02', desktop: 9 }], { orientation: 'horizontal' }, 'xDomain', [0, 9]],
  ])('%s', (_, data, props, axis, domain) => {
    const view = chartCardView({ chartType: 'line', data, xKey: 'date', series: [{ key: 'desktop' }], ...props }, '');
    expect(view.bounds[axis]).toEqual(domain);
    expect(view.bounds[axis === 'xDomain' ? 'yDomain' : 'xDomain']).toBeUndefined();
  });
});

describe('what the chart library is handed', () => {
  it.each([['bar'], ['line']])('the %s card\'s points and categories print as nothing on its container', (chartType) => {
    const rows = Array.from({ length: 3 }, (_, i) => ({ date: `2024-01-0${i + 1}`, desktop: i }));
    const view = chartCardView({ chartType, data: rows, xKey: 'date', series: [{ key: 'desktop' }] }, '');
    expect(view.points).toHaveLength(3);
    expect(String(view.points)).toBe('');
    expect(String(view.bounds.xDomain ?? [])).toBe('');
  });
});
