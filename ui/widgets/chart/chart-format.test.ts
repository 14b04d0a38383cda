import { describe, expect, it } from 'vitest';
import { chartAccessor, chartAxisProps, chartFormatter, formatChartDate, formatChartNumber, formatChartValue, formatXLabel, leftLabelRoom, tooltipField } from './chart-format';

const march25 = new Date('2020-03-25T00:00:00Z');

describe('chart formats', () => {
  it.each([
    ['iso', { date: 'iso' as const }, '2020-03-25'],
    ['short', { date: 'short' as const }, '3/25/20'],
    ['default', undefined, 'Mar 25'],
    ['options', { date: { year: 'numeric' as const, timeZone: 'UTC' } }, '2020'],
    ['German', { locale: 'de-DE', date: { day: 'numeric' as const, month: 'long' as const, timeZone: 'UTC' } }, '25. März'],
  ])('dates: %s', (_, format, text) => expect(formatChartDate(march25, format)).toBe(text));

  it.each([
    [1234.5, undefined, '1,234.5'],
    ['7', { number: 'currency' }, '$7.00'],
    [7, { number: 'currency', currency: 'EUR', locale: 'de-DE' }, '7,00\u00a0€'],
    [0.25, { number: 'percent' }, '25%'],
    [2, { minimumFractionDigits: 2 }, '2.00'],
    ['n/a', undefined, 'n/a'],
    [undefined, undefined, ''],
    [Infinity, undefined, 'Infinity'],
  ])('numbers: %s with %j', (value, format, text) => expect(formatChartNumber(value, format)).toBe(text));

  it('names a position by the point whose x value it is, not by its place in the list', () => {
    // The row at position 1 was dropped: position 2 is the second plotted point.
    const points = [
      { xValue: 0, label: 'Jan' },
      { xValue: 2, label: 'Mar' },
    ];
    expect(formatXLabel(2, points)).toBe('Mar');
    expect(formatXLabel(1.6, points)).toBe('Mar');
    expect(formatXLabel(1, points)).toBe('1');
    expect(formatXLabel(march25, points, { date: 'iso' })).toBe('2020-03-25');
    expect(formatXLabel('x', points)).toBe('x');
  });

  it('puts the number format on the x axis of a horizontal bar chart only', () => {
    const points = [{ xValue: 0, label: 'Jan' }];
    const horizontal = chartAxisProps({ chartType: 'bar', orientation: 'horizontal', xAxisLabel: 'Amount', yAxisLabel: '', yTicks: 4 }, points);
    expect([horizontal.xAxis.format(1000), horizontal.yAxis.format(0), horizontal.xAxis.label, horizontal.xAxis.ticks, horizontal.yAxis.label]).toEqual(['1,000', 'Jan', undefined, 4, 'Amount']);
    const line = chartAxisProps({ chartType: 'line', orientation: 'horizontal' }, points);
    expect([line.xAxis.format(0), line.yAxis.format(1000)]).toEqual(['Jan', '1,000']);
  });

  it('spaces the labels of a bar chart\'s category axis by the longest label along the bottom, by a line along the left', () => {
    const points = [{ xValue: 0, label: 'Jan' }, { xValue: 1, label: 'September' }];
    const spacing = (orientation: string, chartType = 'bar') => {
      const { xAxis, yAxis } = chartAxisProps({ chartType, orientation }, points);
      return [xAxis.tickSpacing, yAxis.tickSpacing];
    };
    expect([spacing('vertical'), spacing('horizontal'), spacing('vertical', 'area')]).toEqual([[9 * 6 + 16, undefined], [undefined, 20], [undefined, undefined]]);
  });

  it.each([
    ['the largest stack, formatted', false, undefined, 6 * '1,500'.length],
    ['a negative total that reads wider', false, { number: 'currency' as const }, 6 * '-$2,000.00'.length],
    ['the category labels of horizontal bars', true, undefined, 6 * 'September'.length],
  ])('leaves room on the left for %s', (_, horizontalBars, format, room) => {
    const points = [
      { label: 'Jan', a: 1000, b: 500, c: -2000 },
      { label: 'September', a: 'n/a', b: 20 },
    ];
    const keys = format ? ['a', 'b', 'c'] : ['a', 'b'];
    expect(leftLabelRoom(horizontalBars, points, keys, format)).toBe(room);
  });

  it.each([
    ['empty', 5, ''],
    ['monthDay', '2020-01-05T12:00:00', 'Jan 5'],
    ['monthDay', 'soon', 'soon'],
    ['integer', '1234.6', '1,235'],
    ['decimal', 1.5, '1.5'],
    ['currency', 12, '$12.00'],
    ['percent', 0.5, '50%'],
    ['currency', 'n/a', 'n/a'],
    ['other', 3, '3'],
    ['other', null, ''],
  ])('named format %s of %j', (name, value, text) => expect(formatChartValue(value, name)).toBe(text));

  it('makes formatters only from names', () => {
    expect(chartFormatter(undefined)).toBeUndefined();
    expect(chartFormatter('currency')?.(3)).toBe('$3.00');
  });

  it('turns a field list into a tuple reader and passes other accessors on', () => {
    const pair = chartAccessor(['low', 'high']) as (row: object) => unknown[];
    expect(pair({ low: 1, high: 3, other: 2 })).toEqual([1, 3]);
    const fn = (row: { v: number }) => row.v;
    expect(chartAccessor(fn)).toBe(fn);
    expect(chartAccessor('v')).toBe('v');
    expect(chartAccessor(null)).toBeUndefined();
  });

  it('reads a tooltip field only for a text key and a record', () => {
    expect(tooltipField({ price: 3 }, 'price')).toBe(3);
    expect(tooltipField({ price: 3 }, 3)).toBeUndefined();
    expect(tooltipField('row', 'length')).toBeUndefined();
    expect(tooltipField({}, 'toString')).toBeUndefined();
  });
});
