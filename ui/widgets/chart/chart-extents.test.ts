import { describe, expect, it } from 'vitest';
import { chartBounds, chartExtents } from './chart-extents';

const day = (n: number) => new Date(Date.UTC(2020, 0, n));

describe('chart extents', () => {
  const points = [
    { xValue: day(3), a: 5, b: Number.NaN },
    { xValue: day(1), a: -2, b: 9 },
    { xValue: day(3), a: 0, b: 1 },
  ];

  it('spans dates by time and series values across series, skipping NaN', () => {
    expect(chartExtents(points, ['a', 'b'], false, false)).toEqual({ x: [day(1), day(3)], y: [-2, 9] });
  });

  it('gives a band each category once, in order of first appearance, equal dates being one', () => {
    const { x } = chartExtents(points, ['a'], true, false);
    expect(x).toEqual([day(3), day(1)]);
    expect(x[0]).toBe(points[0]?.xValue);
  });

  it('puts the categories on y for horizontal charts', () => {
    expect(chartExtents([{ xValue: 0, a: 4 }, { xValue: 1, a: 2 }], ['a'], true, true)).toEqual({ x: [2, 4], y: [0, 1] });
  });

  it('has no ends without values', () => {
    expect(chartExtents([], ['a'], false, false)).toEqual({ x: [null, null], y: [null, null] });
  });
});

describe('chart bounds', () => {
  const days = [{ xValue: day(1), a: 4 }, { xValue: day(2), a: 2 }, { xValue: day(3), a: 7 }];

  it.each([
    ['bars hand their categories over as the x domain, with only the ends as extents', false, { extents: { x: [day(1), day(3)], y: [2, 7] }, xDomain: [day(1), day(2), day(3)] }],
    ['horizontal bars do so on y', true, { extents: { x: [2, 7], y: [day(1), day(3)] }, yDomain: [day(1), day(2), day(3)] }],
  ])('%s', (_, horizontal, expected) => {
    expect(chartBounds(days, ['a'], true, horizontal)).toEqual(expected);
  });

  it('the domain says nothing as text, where the library writes it as an attribute', () => {
    expect(String(chartBounds(days, ['a'], true, false).xDomain)).toBe('');
  });

  it('other kinds hand over their extents alone', () => {
    expect(chartBounds(days, ['a'], false, false)).toEqual({ extents: chartExtents(days, ['a'], false, false) });
  });

  it('bars without points have no ends', () => {
    expect(chartBounds([], ['a'], true, false)).toEqual({ extents: { x: [], y: [null, null] }, xDomain: [] });
  });
});
