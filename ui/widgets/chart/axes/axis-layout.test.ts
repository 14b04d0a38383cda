import { describe, expect, it } from 'vitest';
import { scaleBand, scaleLinear, scaleTime } from 'd3-scale';
import { axisFrame, gridLines, tickValues, type FrameInput } from './axis-layout';

const days = Array.from({ length: 10 }, (_, i) => new Date(Date.UTC(2020, 0, i + 1)));
const band = () => scaleBand<Date>().domain(days).range([0, 400]);
const linear = () => scaleLinear().domain([0, 200]).range([250, 0]);

describe('tick values', () => {
  it.each([
    ['given values, once each', linear(), [0, 100, 100], undefined, [0, 100]],
    ['a count', linear(), 2, undefined, [0, 100, 200]],
    ['the spacing count of a linear scale', linear(), undefined, 4, [0, 50, 100, 150, 200]],
    ['every category of a band', band(), undefined, undefined, days],
    ['a band thinned to a count', band(), undefined, 4, [days[0], days[3], days[6], days[9]]],
  ])('%s', (_, scale, ticks, count, expected) => {
    expect(tickValues(scale as never, ticks, count)).toEqual(expected);
  });
});

const frameOf = (input: Partial<FrameInput>) =>
  axisFrame({
    xScale: band() as never,
    yScale: linear() as never,
    width: 400,
    height: 250,
    padding: { left: 30, bottom: 0 },
    valueAxis: 'y',
    scatter: false,
    xAxis: { format: (value) => (value as Date).toISOString().slice(5, 10), tickSpacing: 100 },
    yAxis: { format: (value) => `$${String(value)}`, label: 'Sales' },
    ...input,
  });

describe('axis frame', () => {
  it('labels a bar chart: values up the left, categories thinned along the bottom at their band middles', () => {
    const frame = frameOf({});
    expect(frame.tickLabels.map(({ text }) => text)).toEqual(['$0', '$50', '$100', '$150', '$200', '01-01', '01-04', '01-07', '01-10']);
    const bottom = frame.tickLabels.filter(({ anchor }) => anchor === 'middle');
    expect(bottom.map(({ x }) => x)).toEqual([20, 140, 260, 380]);
    expect(frame.rules).toEqual([{ x1: 0, y1: 250, x2: 400, y2: 250 }]);
    expect(frame.titles).toEqual([{ x: -30, y: 125, dy: 7, text: 'Sales', anchor: 'middle', turned: true }]);
  });

  it('draws a zero rule only where zero lies on a value axis', () => {
    const above = scaleLinear().domain([100, 200]).range([250, 0]);
    const time = scaleTime().domain([days[0] as Date, days[9] as Date]).range([0, 400]);
    expect(frameOf({ yScale: above as never }).rules).toEqual([]);
    const scatter = frameOf({ xScale: time as never, scatter: true, yScale: scaleLinear().domain([-10, 10]).range([250, 0]) as never });
    expect(scatter.rules).toEqual([{ x1: 0, y1: 125, x2: 400, y2: 125 }]);
  });

  it('puts grid lines on the value axes only: four rows for values up, columns for values along, both for dots', () => {
    const time = scaleTime().domain([days[0] as Date, days[9] as Date]).range([0, 400]);
    const base = { yScale: linear() as never, width: 400, height: 250, padding: { left: 0, bottom: 0 }, scatter: false, xAxis: { format: String }, yAxis: { format: String } };
    const rows = gridLines({ ...base, xScale: band() as never, valueAxis: 'y' });
    expect(rows.map(({ y1 }) => y1)).toEqual([250, 187.5, 125, 62.5, 0]);
    expect(rows.every(({ x1, x2 }) => x1 === 0 && x2 === 400)).toBe(true);
    const both = gridLines({ ...base, xScale: time as never, valueAxis: 'y', scatter: true });
    expect(both.filter(({ x1, x2 }) => x1 === x2)).toHaveLength(10);
    expect(gridLines({ ...base, xScale: linear().range([0, 400]) as never, yScale: band() as never, valueAxis: 'x' }).every(({ x1, x2 }) => x1 === x2)).toBe(true);
  });
});
