import { describe, expect, it } from 'vitest';
import { chartExtents } from './chart-extents';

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
