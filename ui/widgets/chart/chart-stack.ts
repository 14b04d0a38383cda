// A card's stacked series, computed in one pass over its points, and the
// value-axis domain they span. Handing the chart library that domain keeps it
// from building its own stack (a lookup map per category, a value accessor per
// point and series), which cost more than drawing the marks.

/** How the series pile up: end to end, as shares of each point's total, or apart on either side of zero. */
export type StackLayout = 'stack' | 'stackExpand' | 'stackDiverging';

export interface ChartStack {
  /** Per series (in the given order), per point: the [low, high] the series covers there. */
  spans: [number, number][][];
  /** The smallest and largest of all those ends; undefined without points or series. */
  domain?: [number, number];
}

/**
 * The stacking a series layout asks for, or null when the series are drawn
 * side by side or over each other. "auto" stacks apart about zero once there
 * are two series to stack; any other name that starts with "stack" stacks end
 * to end.
 */
export function stackLayoutOf(layout: string, seriesCount: number): StackLayout | null {
  if (layout === 'auto') return seriesCount > 1 ? 'stackDiverging' : null;
  if (!layout.startsWith('stack')) return null;
  return layout === 'stackExpand' || layout === 'stackDiverging' ? layout : 'stack';
}

const valueOf = (point: Record<string, unknown>, key: string): number => {
  const value = point[key];
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
};

/** Where each series lies at one point, given the series' values there. */
function stackPoint(values: readonly number[], layout: StackLayout): [number, number][] {
  if (layout === 'stackDiverging') {
    let above = 0;
    let below = 0;
    return values.map((value) => {
      if (value > 0) return [above, (above += value)];
      if (value < 0) return [(below += value), below - value];
      return [0, 0];
    });
  }
  // A share of a total of zero stays as it is.
  const total = layout === 'stackExpand' ? values.reduce((sum, value) => sum + value, 0) : 0;
  const scaled = total === 0 ? values : values.map((value) => value / total);
  let top = 0;
  return scaled.map((value) => [top, (top += value)]);
}

/** Each series' span at each point, stacked in the order of `keys`; missing values count as zero. */
export function stackSeries(points: readonly Record<string, unknown>[], keys: readonly string[], layout: StackLayout): ChartStack {
  const spans: [number, number][][] = keys.map(() => new Array(points.length));
  let low = Infinity;
  let high = -Infinity;
  const values = new Array<number>(keys.length);
  for (let i = 0; i < points.length; i++) {
    const point = points[i] as Record<string, unknown>;
    for (let k = 0; k < keys.length; k++) values[k] = valueOf(point, keys[k] as string);
    const stacked = stackPoint(values, layout);
    for (let k = 0; k < keys.length; k++) {
      const span = stacked[k] as [number, number];
      (spans[k] as [number, number][])[i] = span;
      low = Math.min(low, span[0], span[1]);
      high = Math.max(high, span[0], span[1]);
    }
  }
  return low <= high ? { spans, domain: [low, high] } : { spans };
}
