import { describe, expect, it } from 'vitest';
import { chartDateValue, chartPointsOf, chartSeriesOf, filterByRange, normalizeChartType, rangeDays, settledRange } from './chart-data';

const daily = (from: string, days: number) =>
  Array.from({ length: days }, (_, i) => ({ date: new Date(Date.parse(from) + i * 86_400_000).toISOString().slice(0, 10), primary: i }));

describe('chart data', () => {
  it.each([
    ['line', 'line'],
    ['bar', 'bar'],
    ['scatter', 'scatter'],
    ['pie', 'area'],
    [undefined, 'area'],
    ['LINE', 'area'],
  ])('chart type %s draws %s', (given, drawn) => expect(normalizeChartType(given)).toBe(drawn));

  it('numbers series colours by their place in the given list, skipped entries counted', () => {
    expect(chartSeriesOf([{ key: 'a' }, {}, { value: ' c ', label: 'C' }, 'x', { key: 'e', color: 'red' }])).toEqual([
      { key: 'a', label: 'a', color: 'var(--chart-1)' },
      { key: 'c', label: 'C', color: 'var(--chart-3)' },
      { key: 'e', label: 'e', color: 'red' },
    ]);
  });

  it.each([
    ['missing', undefined, ['primary', 'Desktop', 'secondary', 'Mobile']],
    ['an empty list', [{}], ['primary', 'Desktop', 'secondary', 'Mobile']],
    ['a pair record', { primaryKey: 'in', primaryLabel: 'In', secondaryKey: 'out' }, ['in', 'In', 'out', 'Mobile']],
  ])('falls back to two series when series is %s', (_, series, [k1, l1, k2, l2]) => {
    expect(chartSeriesOf(series)).toEqual([
      { key: k1, label: l1, color: 'var(--chart-1)' },
      { key: k2, label: l2, color: 'var(--chart-2)' },
    ]);
  });

  it('keeps date objects and parses date texts; invalid dates and other values become text', () => {
    const date = new Date('2020-01-02T00:00:00Z');
    expect(chartDateValue(date)).toBe(date);
    expect(chartDateValue('2020-01-02')).toEqual(date);
    expect(chartDateValue('Jan')).toBe('Jan');
    expect(chartDateValue(new Date('nope'))).toBe('Invalid Date');
    expect(chartDateValue(4)).toBe('4');
    expect(chartDateValue(undefined)).toBe('');
  });

  it('builds points from record rows, dropping unlabelled rows and rows without any number', () => {
    const series = chartSeriesOf([{ key: 'a' }, { key: 'b' }]);
    const points = chartPointsOf(
      [{ label: 'one', a: '2', b: 'x' }, 'not a row', { label: '', a: 1 }, { a: 1 }, { label: 'none', a: 'x' }, { name: 'five', a: 5, b: 6 }],
      'name',
      series,
    );
    expect(points.map(({ label, xValue, a, b }) => ({ label, xValue, a, b }))).toEqual([
      { label: 'one', xValue: 0, a: 2, b: 0 },
      { label: 'five', xValue: 4, a: 5, b: 6 },
    ]);
    expect(chartPointsOf('rows', 'label', series)).toEqual([]);
  });

  it('labels dates with the format and takes the x value from label, then date', () => {
    const [point] = chartPointsOf([{ date: '2020-03-25', primary: 1 }], 'day', chartSeriesOf(undefined), { date: 'iso' });
    expect(point?.label).toBe('2020-03-25');
    expect(point?.xValue).toEqual(new Date('2020-03-25'));
  });

  it.each([
    ['a dated row', { day: '2020-03-25', a: 1 }, ['a'], 'Mar 25'],
    ['a dated row with a label of its own', { day: '2020-03-25', label: 'own', a: 1 }, ['a'], 'Mar 25'],
    ['a series named "label"', { day: '2020-03-25', label: 4 }, ['label'], 4],
    ['a row labelled by text', { day: 'North', a: 1 }, ['a'], 'North'],
  ])('labels %s as the eager labelling did', (_, row, keys, label) => {
    const [point] = chartPointsOf([row], 'day', keys.map((key) => ({ key, label: key, color: '' })));
    expect(point?.label).toBe(label);
    // Once read, the label is a field of the point like any other.
    expect({ ...point }.label).toBe(label);
  });

  // Rows parsed from JSON text, as services send them: "__proto__" is then an own field like any other.
  it.each([
    ['plain fields', '{"day":"2020-03-25","a":1,"note":"n"}', { note: 'n' }],
    ['fields named like built-in members', '{"day":"2020-03-25","a":1,"toString":"t","constructor":2}', { toString: 't', constructor: 2 }],
    ['an own "__proto__" field', '{"day":"2020-03-25","a":1,"__proto__":{"label":"forged","polluted":true}}', { ['__proto__']: { label: 'forged', polluted: true } }],
  ])('a dated row with %s keeps them as its own fields, and its date label', (_, json, fields) => {
    const row = JSON.parse(json) as Record<string, unknown>;
    const [point] = chartPointsOf([row], 'day', [{ key: 'a', label: 'a', color: '' }]);
    expect(Object.keys(point ?? {})).toEqual([...Object.keys(row), 'dateValue', 'xValue']);
    expect(point?.label).toBe('Mar 25');
    expect(point?.xValue).toEqual(new Date('2020-03-25'));
    expect(point && 'polluted' in point).toBe(false);
    for (const [key, value] of Object.entries(fields)) expect(Object.getOwnPropertyDescriptor(point, key)?.value).toEqual(value);
  });

  it.each([
    ['Last 7 days', 7],
    ['7 or 30', 7],
    ['Last 30 days', 30],
    ['Letzte 3 Monate', 90],
    ['Last 3 months', 90],
    ['90d', 0],
    ['', 0],
  ])('range %s covers %i days', (label, days) => expect(rangeDays(label)).toBe(days));

  it('keeps the points from the latest one back, the cut-off day included', () => {
    const points = chartPointsOf(daily('2020-01-01', 91), 'date', chartSeriesOf(undefined));
    expect(points).toHaveLength(91);
    const week = filterByRange(points, 'Last 7 days');
    expect(week.map((point) => point.label)).toEqual(['Mar 24', 'Mar 25', 'Mar 26', 'Mar 27', 'Mar 28', 'Mar 29', 'Mar 30', 'Mar 31']);
    expect(filterByRange(points, '90d')).toHaveLength(91);
  });

  it('never filters mixed or undated points', () => {
    const series = chartSeriesOf(undefined);
    const mixed = chartPointsOf([{ date: '2020-01-01', primary: 1 }, { label: 'later', primary: 2 }], 'date', series);
    expect(filterByRange(mixed, 'Last 7 days')).toHaveLength(2);
  });

  it.each([
    ['an empty selection takes the default range', '', ['a', 'b'], 'b', undefined, 'b'],
    ['then the current range', '', ['a', 'b'], undefined, 'b', 'b'],
    ['then the first range', '', ['a', 'b'], undefined, undefined, 'a'],
    ['a selection outside the ranges falls back to the first', 'z', ['a', 'b'], undefined, undefined, 'a'],
    ['a default range without ranges still applies', '', [], 'Last 7 days', undefined, 'Last 7 days'],
    ['a kept selection', 'b', ['a', 'b'], 'a', undefined, 'b'],
  ])('%s', (_, selected, ranges, defaultRange, currentRange, expected) => {
    expect(settledRange(selected, ranges, defaultRange, currentRange)).toBe(expected);
  });
});
