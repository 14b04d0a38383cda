import { scaleBand, scaleLinear } from 'd3-scale';
import { describe, expect, it } from 'vitest';
import { barsDrawnAsOne, categoryAnchors, layoutMarks, nearestAnchor, SEPARATE_BARS_UP_TO, type MarkInput } from './mark-layout';

const points = [
  { xValue: 0, a: 10, b: 30 },
  { xValue: 1, a: 20, b: -10 },
];
const series = [
  { key: 'a', color: 'var(--color-a)' },
  { key: 'b', color: 'var(--color-b)' },
];
const category = () => scaleBand<number>().domain([0, 1]).range([0, 200]);
const value = () => scaleLinear().domain([-10, 50]).range([60, 0]);

const bars = (input: Partial<MarkInput>) =>
  layoutMarks({ kind: 'bar', points, series, horizontal: false, category: category() as never, value: value() as never, ...input }).map((s) => s.bars);

describe('bar layout', () => {
  it('groups: each series in its sub-band, from zero, rounded away from zero', () => {
    const sub = scaleBand<string>().domain(['a', 'b']).range([0, 100]);
    expect(bars({ subBand: sub as never })).toEqual([
      ['M0,44a4,4 0 0 1 4,-4h42a4,4 0 0 1 4,4v6h-50Z', 'M100,34a4,4 0 0 1 4,-4h42a4,4 0 0 1 4,4v16h-50Z'],
      ['M50,24a4,4 0 0 1 4,-4h42a4,4 0 0 1 4,4v26h-50Z', 'M150,50h50v6a4,4 0 0 1 -4,4h-42a4,4 0 0 1 -4,-4Z'],
    ]);
  });

  it('stacks: only the outermost segment of each side is rounded', () => {
    const stack: [number, number][][] = [[[0, 10], [0, 20]], [[10, 40], [-10, 0]]];
    const [a, b] = bars({ stack });
    expect(a?.[0]).toBe('M0,40h100v10h-100Z');
    expect(b?.[0]).toMatch(/^M0,14a4,4/);
    // The second point: a is the top of the positive side, b the foot of the negative side.
    expect(a?.[1]).toMatch(/a4,4/);
    expect(b?.[1]).toMatch(/^M100,50h100v6a4,4/);
  });

  it('lays horizontal bars along x, rounded on the right', () => {
    const horizontal = layoutMarks({
      kind: 'bar',
      points: [{ xValue: 0, a: 40 }],
      series: [series[0] as never],
      horizontal: true,
      category: scaleBand<number>().domain([0]).range([0, 20]) as never,
      value: scaleLinear().domain([0, 40]).range([0, 400]) as never,
    });
    expect(horizontal[0]?.bars).toEqual(['M0,0h396a4,4 0 0 1 4,4v12a4,4 0 0 1 -4,4h-396Z']);
  });
});

describe('line, area and dot layout', () => {
  const linear = scaleLinear().domain([0, 1]).range([0, 100]);
  it('draws a line per series and areas from their stack', () => {
    const stack = [points.map(({ a }) => [0, a] as const), points.map(({ a }) => [a, a + 5] as const)];
    const [a, b] = layoutMarks({ kind: 'area', points, series, horizontal: false, category: linear as never, value: value() as never, stack });
    expect(a?.line).toBe('M0,40L100,30');
    expect(a?.area).toBe('M0,40L100,30L100,50L0,50Z');
    expect(b?.line).toBe('M0,35L100,25');
    expect(b?.area).toBe('M0,35L100,25L100,30L0,40Z');
    const [line] = layoutMarks({ kind: 'line', points, series, horizontal: false, category: linear as never, value: value() as never });
    expect(line?.line).toBe('M0,40L100,30');
    expect(line?.area).toBe('');
  });

  it('breaks a line at a value off the scale and puts every dot in one path', () => {
    const gappy = [{ xValue: 0, a: 10 }, { xValue: 0.5, a: 'n/a' }, { xValue: 1, a: 20 }];
    const [line] = layoutMarks({ kind: 'line', points: gappy, series: [series[0] as never], horizontal: false, category: linear as never, value: value() as never });
    expect(line?.line).toBe('M0,40M100,30');
    const [dots] = layoutMarks({ kind: 'scatter', points: gappy, series: [series[0] as never], horizontal: false, category: linear as never, value: value() as never, dotRadius: 2 });
    expect(dots?.dots).toBe('M-2,40a2,2 0 1,0 4,0a2,2 0 1,0 -4,0M98,30a2,2 0 1,0 4,0a2,2 0 1,0 -4,0');
  });
});

describe('the point under the pointer', () => {
  it.each([
    [0, 0],
    [99, 0],
    [101, 1],
    [500, 1],
    [-20, 0],
  ])('at %d along the axis is point %d', (along, expected) => {
    expect(nearestAnchor(categoryAnchors(points, category() as never), along)).toBe(expected);
  });

  it('finds none without points', () => {
    expect(nearestAnchor(categoryAnchors([], category() as never), 10)).toBe(-1);
  });
});

describe('bar outlines', () => {
  it.each([
    ['bars of 100 pixels keep the outline that sets touching bars apart', 200, true],
    ['bars of 3 pixels keep it', 6, true],
    ['bars under 3 pixels lose it, as it would paint them over', 4, false],
  ])('%s', (_, span, outlined) => {
    const marks = layoutMarks({ kind: 'bar', points, series: [series[0] as never], horizontal: false, category: scaleBand<number>().domain([0, 1]).range([0, span]) as never, value: value() as never });
    expect(marks[0]?.outlined).toBe(outlined);
  });
});

describe('dense bars', () => {
  const manyBars = (days: number, span: number, seriesCount = 2) =>
    layoutMarks({
      kind: 'bar',
      points: Array.from({ length: days }, (_, i) => ({ xValue: i, a: i + 1, b: i + 2 })),
      series: series.slice(0, seriesCount),
      horizontal: false,
      category: scaleBand<number>().domain(Array.from({ length: days }, (_, i) => i)).range([0, span]) as never,
      value: scaleLinear().domain([0, days + 2]).range([250, 0]) as never,
    });

  it.each([
    ['bars up to the limit stay apart', SEPARATE_BARS_UP_TO / 2, 1200, 2, false],
    ['one bar more and each series is one path', SEPARATE_BARS_UP_TO / 2 + 1, 1200, 2, true],
    ['the limit counts the bars of every series', SEPARATE_BARS_UP_TO + 1, 1200, 1, true],
    ['outlined bars stay apart however many there are', SEPARATE_BARS_UP_TO + 1, 40 * (SEPARATE_BARS_UP_TO + 1), 1, false],
  ])('%s', (_, days, span, seriesCount, asOne) => {
    expect(barsDrawnAsOne(manyBars(days, span, seriesCount))).toBe(asOne);
  });
});
