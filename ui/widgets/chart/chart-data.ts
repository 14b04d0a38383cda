// Turns a card's loose props (rows, series, range labels) into the points and
// series the chart draws. Rows come from screens and services, so anything
// that is not the expected shape is dropped or given a default, never thrown on.

import { isRecord, ownValue, type JsonRecord } from '../../client/base/json-record';
import { chartDateLabeller, type ChartFormat } from './chart-format';

export type ChartType = 'area' | 'line' | 'bar' | 'scatter';

export interface ChartSeries {
  key: string;
  label: string;
  color: string;
}

export interface ChartPoint {
  dateValue: Date | string;
  label: string;
  xValue: Date | number;
  [field: string]: unknown;
}

type Row = JsonRecord;

export function normalizeChartType(value: unknown): ChartType {
  return value === 'line' || value === 'bar' || value === 'scatter' ? value : 'area';
}

const textOf = (value: unknown): string => (value === undefined || value === null ? '' : String(value));

export function chartSeriesOf(series: unknown): ChartSeries[] {
  if (Array.isArray(series)) {
    const listed: ChartSeries[] = [];
    // The colour follows the entry's place in the given list, so skipping an
    // entry does not repaint the ones after it.
    series.forEach((entry, index) => {
      if (!isRecord(entry)) return;
      const key = textOf(ownValue(entry, 'key') ?? ownValue(entry, 'value')).trim();
      if (!key) return;
      listed.push({
        key,
        label: textOf(ownValue(entry, 'label') ?? key),
        color: textOf(ownValue(entry, 'color') ?? `var(--chart-${index + 1})`),
      });
    });
    if (listed.length > 0) return listed;
  }
  const pair = isRecord(series) ? series : {};
  return [
    { key: textOf(ownValue(pair, 'primaryKey') ?? 'primary'), label: textOf(ownValue(pair, 'primaryLabel') ?? 'Desktop'), color: 'var(--chart-1)' },
    { key: textOf(ownValue(pair, 'secondaryKey') ?? 'secondary'), label: textOf(ownValue(pair, 'secondaryLabel') ?? 'Mobile'), color: 'var(--chart-2)' },
  ];
}

/** A number, or a text that converts to a finite number; otherwise none. */
export function chartNumber(value: unknown): number | undefined {
  if (typeof value === 'number') return Number.isFinite(value) ? value : undefined;
  if (typeof value === 'string' && value.trim() !== '') {
    const number = Number(value);
    return Number.isFinite(number) ? number : undefined;
  }
  return undefined;
}

export function chartDateValue(value: unknown): Date | string {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? String(value) : value;
  if (typeof value !== 'string') return textOf(value);
  const parsed = new Date(value);
  return value.trim() !== '' && !Number.isNaN(parsed.getTime()) ? parsed : value;
}

/**
 * The prototype of a card's dated points, whose label is made when first
 * read: the axes and the tooltip format dates themselves, so most labels are
 * never shown, and formatting every date of a long series up front took
 * longer than drawing it.
 */
function datedPointPrototype(labelDate: (date: Date) => string): object {
  return {
    get label(): string {
      const point = this as unknown as ChartPoint;
      const label = labelDate(point.dateValue as Date);
      Object.defineProperty(point, 'label', { value: label, writable: true, enumerable: true, configurable: true });
      return label;
    },
    set label(label: string) {
      Object.defineProperty(this, 'label', { value: label, writable: true, enumerable: true, configurable: true });
    },
  };
}

/**
 * The row's own fields on a new object made from `prototype`. Copying onto an
 * object made first takes half the time of a literal that names its
 * prototype and spreads the row. A row from parsed JSON may have an own
 * "__proto__" field, which a copy would take as the new object's prototype:
 * such a row keeps it as a field, as the literal does.
 */
function fieldsOn(prototype: object, row: Row): ChartPoint {
  if (Object.hasOwn(row, '__proto__')) return { __proto__: prototype, ...row } as unknown as ChartPoint;
  return Object.assign(Object.create(prototype) as ChartPoint, row);
}

export function toChartPoint(row: Row, index: number, xKey: string, series: readonly ChartSeries[], labelDate: (date: Date) => string, dated = datedPointPrototype(labelDate)): ChartPoint | undefined {
  const raw = ownValue(row, xKey) ?? ownValue(row, 'label') ?? ownValue(row, 'date');
  const dateValue = chartDateValue(raw);
  let point: ChartPoint;
  // A row's own "label" would hide the prototype's, so such a row is labelled at once.
  if (dateValue instanceof Date && !Object.hasOwn(row, 'label')) {
    point = fieldsOn(dated, row);
    point.dateValue = dateValue;
    point.xValue = dateValue;
  } else {
    const label = dateValue instanceof Date ? labelDate(dateValue) : textOf(raw);
    if (label === '') return undefined;
    point = { ...row, dateValue, label, xValue: dateValue instanceof Date ? dateValue : index };
  }
  let numbered = false;
  for (const { key } of series) {
    const number = chartNumber(ownValue(row, key));
    if (number !== undefined) numbered = true;
    point[key] = number ?? 0;
  }
  return numbered ? point : undefined;
}

export function chartPointsOf(data: unknown, xKey: string, series: readonly ChartSeries[], format?: ChartFormat): ChartPoint[] {
  if (!Array.isArray(data)) return [];
  const labelDate = chartDateLabeller(format);
  const dated = datedPointPrototype(labelDate);
  const points: ChartPoint[] = [];
  // The position of a row counts record rows only.
  let index = 0;
  for (const row of data) {
    if (!isRecord(row)) continue;
    const point = toChartPoint(row, index++, xKey, series, labelDate, dated);
    if (point) points.push(point);
  }
  return points;
}

export function rangeDays(range: string): number {
  const label = range.toLowerCase();
  if (label.includes('7')) return 7;
  if (label.includes('30')) return 30;
  if (label.includes('3') && (label.includes('month') || label.includes('monat'))) return 90;
  return 0;
}

const dayMs = 86_400_000;

export function filterByRange(points: readonly ChartPoint[], range: string): ChartPoint[] {
  const days = rangeDays(range);
  if (days === 0 || points.length === 0) return [...points];
  const times: number[] = [];
  for (const point of points) {
    if (!(point.dateValue instanceof Date)) return [...points];
    times.push(point.dateValue.getTime());
  }
  const cutOff = times.reduce((latest, time) => Math.max(latest, time), -Infinity) - days * dayMs;
  return points.filter((_, index) => (times[index] ?? -Infinity) >= cutOff);
}

/** The range the card shows after the props or the selection changed. */
export function settledRange(selected: string, ranges: readonly string[], defaultRange?: unknown, currentRange?: unknown): string {
  const fallback = textOf(defaultRange ?? currentRange ?? ranges[0]);
  let range = selected === '' ? fallback : selected;
  if (range !== '' && ranges.length > 0 && !ranges.includes(range)) range = ranges[0] ?? '';
  return range;
}

export function rangeLabelsOf(ranges: unknown): string[] {
  return Array.isArray(ranges) ? ranges.map(textOf).filter((label) => label !== '') : [];
}
