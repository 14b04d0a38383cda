// The extents of a card's points, computed in one pass and handed to the
// chart library, which would otherwise walk every point once per axis (and
// build a list per point for the value axis) to find the same thing. Unless
// the series stack, the library's baselines still decide the value axis's domain.

import { UnprintedList } from './unprinted-list';

type Extent = unknown[];

/** Smallest and largest value, compared as the values compare (dates by time); missing and NaN values are skipped. */
function span(values: Iterable<unknown>): Extent {
  let low: unknown = null;
  let high: unknown = null;
  for (const value of values) {
    if (value === undefined || value === null || (typeof value !== 'string' && Number.isNaN(value as number))) continue;
    if (low === null || (value as number) < (low as number)) low = value;
    if (high === null || (value as number) > (high as number)) high = value;
  }
  return [low, high];
}

/** Each category once, in the order of first appearance; equal dates are one category. */
function categories(values: Iterable<unknown>): Extent {
  const seen = new Map<unknown, unknown>();
  for (const value of values) {
    const key = value !== null && typeof value === 'object' ? value.valueOf() : value;
    if (!seen.has(key)) seen.set(key, value);
  }
  return [...seen.values()];
}

function* field(points: readonly Record<string, unknown>[], key: string): Generator<unknown> {
  for (const point of points) yield point[key];
}

function* fields(points: readonly Record<string, unknown>[], keys: readonly string[]): Generator<unknown> {
  for (const point of points) for (const key of keys) yield point[key];
}

/** Extents by axis: the category axis from `xValue` (a band's categories for bars), the value axis from the series. */
export function chartExtents(points: readonly Record<string, unknown>[], seriesKeys: readonly string[], bars: boolean, horizontal: boolean): { x: Extent; y: Extent } {
  const category = bars ? categories(field(points, 'xValue')) : span(field(points, 'xValue'));
  const value = span(fields(points, seriesKeys));
  return horizontal ? { x: value, y: category } : { x: category, y: value };
}

export interface ChartBounds {
  extents: { x: Extent; y: Extent };
  /** A band axis's categories, or the value axis's span of stacked series, handed over as that axis's domain. */
  xDomain?: Extent;
  yDomain?: Extent;
}

/**
 * What the chart is handed. The chart library deep-copies its extents whenever
 * they change, one structured clone per date, which for thousands of daily bars
 * cost more than drawing them. So a band axis's categories go in as its domain,
 * which the library uses as given, and its extents keep only their ends.
 */
export function chartBounds(points: readonly Record<string, unknown>[], seriesKeys: readonly string[], bars: boolean, horizontal: boolean): ChartBounds {
  const extents = chartExtents(points, seriesKeys, bars, horizontal);
  if (!bars) return { extents };
  const axis = horizontal ? 'y' : 'x';
  const categories = UnprintedList.from(extents[axis]);
  const ends = categories.length === 0 ? [] : [categories[0], categories[categories.length - 1]];
  return { extents: { ...extents, [axis]: ends }, [horizontal ? 'yDomain' : 'xDomain']: categories };
}
