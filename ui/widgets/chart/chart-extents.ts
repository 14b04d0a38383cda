// The extents of a card's points, computed in one pass and handed to the
// chart library, which would otherwise walk every point once per axis (and
// build a list per point for the value axis) to find the same thing. Unless
// the series stack, the library's baselines still decide the value axis's domain.

import { UnprintedList } from './unprinted-list';

type Extent = unknown[];

/** Smallest and largest value so far, compared as the values compare (dates by time). */
class Span {
  low: unknown = null;
  high: unknown = null;
  // A date compares as its time; reading that once saves a conversion per comparison.
  #lowKey: unknown = null;
  #highKey: unknown = null;

  /** Missing and NaN values are skipped. */
  add(value: unknown): void {
    if (value === undefined || value === null || (typeof value !== 'string' && Number.isNaN(value as number))) return;
    const key = value instanceof Date ? value.getTime() : value;
    if (this.low === null || (key as number) < (this.#lowKey as number)) {
      this.low = value;
      this.#lowKey = key;
    }
    if (this.high === null || (key as number) > (this.#highKey as number)) {
      this.high = value;
      this.#highKey = key;
    }
  }

  get extent(): Extent {
    return [this.low, this.high];
  }
}

/** Each category once, in the order of first appearance; equal dates are one category. */
function categories(points: readonly Record<string, unknown>[]): Extent {
  const seen = new Map<unknown, unknown>();
  for (const point of points) {
    const value = point.xValue;
    const key = value !== null && typeof value === 'object' ? value.valueOf() : value;
    if (!seen.has(key)) seen.set(key, value);
  }
  return [...seen.values()];
}

/** Extents by axis: the category axis from `xValue` (a band's categories for bars), the value axis from the series. */
export function chartExtents(points: readonly Record<string, unknown>[], seriesKeys: readonly string[], bars: boolean, horizontal: boolean): { x: Extent; y: Extent } {
  // Plain loops: this walks every value of every point before the first drawing.
  const along = new Span();
  const values = new Span();
  for (const point of points) {
    if (!bars) along.add(point.xValue);
    for (const key of seriesKeys) values.add(point[key]);
  }
  const category = bars ? categories(points) : along.extent;
  return horizontal ? { x: values.extent, y: category } : { x: category, y: values.extent };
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
