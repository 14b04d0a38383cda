// Where the card's marks go, from the chart's scales: bar outlines, line and
// area paths and dots, per series, as plain path texts. The chart library keeps
// the scales, stacking, axes and tooltip; only the marks are drawn here, all
// at once and without a component or a tween per mark, which is what made a
// chart of a few thousand points take seconds.

import { pixelColumnIndices } from './pixel-reduction';
import { areaPath, barPath, dotsPath, linePath, type BarEdge } from './path-text';

export type MarkKind = 'area' | 'line' | 'bar' | 'scatter';

export interface MarkScale {
  (value: never): unknown;
  domain(): unknown[];
  bandwidth?: () => number;
}

export interface MarkInput {
  kind: MarkKind;
  points: readonly Record<string, unknown>[];
  series: readonly { key: string; color: string }[];
  /** Categories run down the y axis and values along x (horizontal bars and lines). */
  horizontal: boolean;
  /** The scale of the category axis (the points' `xValue`) and of the value axis. */
  category: MarkScale;
  value: MarkScale;
  /** Grouped bars: the sub-band of each series inside a category's band. */
  subBand?: MarkScale;
  /** When the series stack: per series, per point, the [low, high] it covers. */
  stack?: readonly (readonly (readonly [number, number])[])[];
  stackPadding?: number;
  /** Screen units of one device pixel: lines and areas keep what each such column shows. */
  columnWidth?: number;
  barRadius?: number;
  dotRadius?: number;
}

export interface SeriesMarks {
  key: string;
  color: string;
  bars: string[];
  /** Bars wide enough to keep their outline in the surface colour, which sets touching bars apart. */
  outlined: boolean;
  line: string;
  area: string;
  dots: string;
}

const BAR_RADIUS = 4;
/**
 * The outline is a pixel wide, half of it inside the bar: on a narrower bar
 * it would paint the whole bar over in the surface colour, so a chart of
 * thousands of thin bars would show nothing.
 */
const OUTLINED_BAR_WIDTH = 3;
const DOT_RADIUS = 5;
/**
 * Up to this many bars in all, each bar is an element of its own. Beyond it,
 * a series' bars are one path, a subpath per bar with the same outline: a page
 * of tens of thousands of elements is slow to draw (seconds when rendering in
 * software), a few long paths are not.
 */
export const SEPARATE_BARS_UP_TO = 5_000;

const position = (scale: MarkScale, value: unknown): number => {
  const placed = Number(scale(value as never));
  return Number.isFinite(placed) ? placed : Number.NaN;
};
const numberOf = (value: unknown): number => (typeof value === 'number' ? value : Number.NaN);

/** The value axis's baseline: zero, kept inside the domain so bars of a domain above zero start at its foot. */
function baselineOf(value: MarkScale, positive: boolean): number {
  const domain = value.domain().map(Number);
  const low = Math.min(domain[0] ?? 0, domain[domain.length - 1] ?? 0);
  const high = Math.max(domain[0] ?? 0, domain[domain.length - 1] ?? 0);
  return positive ? Math.max(0, low) : Math.min(0, high);
}

/** Each series' value span at each point: its stack when the series stack, else from the baseline. */
function spansOf(input: MarkInput): readonly (readonly (readonly [number, number])[])[] {
  if (input.stack) return input.stack;
  const above = baselineOf(input.value, true);
  const below = baselineOf(input.value, false);
  return input.series.map(({ key }) =>
    input.points.map((point) => {
      const v = numberOf(point[key]);
      return [v >= 0 ? above : below, v] as const;
    }),
  );
}

function layoutBars(input: MarkInput): SeriesMarks[] {
  const { points, series, horizontal, category, value, subBand } = input;
  const stacked = !subBand && input.stack !== undefined;
  const spans = spansOf(stacked ? input : { ...input, stack: undefined });
  const bandwidth = subBand?.bandwidth?.() ?? category.bandwidth?.() ?? 0;
  const radius = input.barRadius ?? BAR_RADIUS;
  const inset = stacked ? (input.stackPadding ?? 0) / 2 : 0;
  // Of a stack, only the outermost segment on each side of the baseline is rounded.
  const outermost = (pointIndex: number, seriesIndex: number): boolean => {
    const [a, b] = spans[seriesIndex]?.[pointIndex] ?? [0, 0];
    if (!stacked) return true;
    if (a === b) return false;
    const outer = (span: readonly [number, number]) => (Math.abs(span[1]) >= Math.abs(span[0]) ? span[1] : span[0]);
    const mine = outer([a, b]);
    return !spans.some((other, k) => {
      const span = other[pointIndex];
      if (k === seriesIndex || !span || span[0] === span[1]) return false;
      const theirs = outer(span);
      return Math.sign(theirs) === Math.sign(mine) && Math.abs(theirs) > Math.abs(mine);
    });
  };

  return series.map(({ key, color }, seriesIndex) => {
    const offset = subBand ? position(subBand, key) : 0;
    const bars: string[] = [];
    points.forEach((point, pointIndex) => {
      const start = position(category, point.xValue) + offset;
      const [a, b] = spans[seriesIndex]?.[pointIndex] ?? [0, 0];
      const far = Math.abs(b) >= Math.abs(a) ? b : a;
      const near = far === b ? a : b;
      const farAt = position(value, far);
      const nearAt = position(value, near);
      if (!Number.isFinite(start + farAt + nearAt)) return;
      // Stacked segments leave stackPadding between them: not below the first, not above the last.
      const innerFar = seriesIndex < series.length - 1 ? inset : 0;
      const innerNear = seriesIndex > 0 ? inset : 0;
      const rounded = outermost(pointIndex, seriesIndex);
      let edge: BarEdge;
      let lo = Math.min(farAt, nearAt);
      let hi = Math.max(farAt, nearAt);
      if (farAt < nearAt) {
        lo += innerFar;
        hi -= innerNear;
        edge = rounded ? (horizontal ? 'left' : 'top') : 'none';
      } else {
        lo += innerNear;
        hi -= innerFar;
        edge = rounded ? (horizontal ? 'right' : 'bottom') : 'none';
      }
      const length = Math.max(0, hi - lo);
      bars.push(horizontal ? barPath(lo, start, length, bandwidth, radius, edge) : barPath(start, lo, bandwidth, length, radius, edge));
    });
    return { key, color, bars, outlined: bandwidth >= OUTLINED_BAR_WIDTH, line: '', area: '', dots: '' };
  });
}

/** Category positions along the axis, in screen units, and whether they run in order either way. */
function alongOf(input: MarkInput): Float64Array {
  const along = new Float64Array(input.points.length);
  input.points.forEach((point, i) => (along[i] = position(input.category, point.xValue)));
  return along;
}

/** Reduction wants the columns in increasing order; a reversed axis is read mirrored. */
function keptIndices(along: Float64Array, across: Float64Array[], columnWidth: number): number[] {
  const count = along.length;
  if (count > 1 && (along[0] as number) > (along[count - 1] as number)) {
    const mirrored = along.map((x) => -x);
    return pixelColumnIndices(mirrored, across, columnWidth);
  }
  return pixelColumnIndices(along, across, columnWidth);
}

function layoutLines(input: MarkInput): SeriesMarks[] {
  const { points, series, horizontal, value } = input;
  const along = alongOf(input);
  const area = input.kind === 'area';
  // A line needs only its own values; an area also its foot, from the stack or the baseline.
  const spans = area ? spansOf(input) : [];
  const columnWidth = input.columnWidth ?? 1;
  return series.map(({ key, color }, seriesIndex) => {
    const tops = new Float64Array(points.length);
    const bottoms = new Float64Array(area ? points.length : 0);
    for (let i = 0; i < points.length; i++) {
      if (!area) {
        tops[i] = position(value, numberOf((points[i] as Record<string, unknown>)[key]));
        continue;
      }
      const span = spans[seriesIndex]?.[i] ?? [0, 0];
      tops[i] = position(value, span[1]);
      bottoms[i] = position(value, span[0]);
    }
    const indices = keptIndices(along, area ? [tops, bottoms] : [tops], columnWidth);
    const [xs, ys] = horizontal ? [tops, along] : [along, tops];
    const line = linePath(xs, ys, indices);
    const fill = area ? (horizontal ? '' : areaPath(along, tops, bottoms, indices)) : '';
    return { key, color, bars: [], outlined: false, line, area: fill, dots: '' };
  });
}

function layoutDots(input: MarkInput): SeriesMarks[] {
  const along = alongOf(input);
  const r = input.dotRadius ?? DOT_RADIUS;
  return input.series.map(({ key, color }) => {
    const across = new Float64Array(input.points.length);
    input.points.forEach((point, i) => (across[i] = position(input.value, numberOf(point[key]))));
    const [xs, ys] = input.horizontal ? [across, along] : [along, across];
    return { key, color, bars: [], outlined: false, line: '', area: '', dots: dotsPath(xs, ys, r) };
  });
}

/**
 * Whether the bars go in one path per series. Bars that keep their outline stay
 * apart, so each one's outline still falls over its neighbour's fill.
 */
export function barsDrawnAsOne(marks: readonly SeriesMarks[]): boolean {
  const count = marks.reduce((sum, { bars }) => sum + bars.length, 0);
  return count > SEPARATE_BARS_UP_TO && !marks.some(({ outlined }) => outlined);
}

export function layoutMarks(input: MarkInput): SeriesMarks[] {
  if (input.kind === 'bar') return layoutBars(input);
  if (input.kind === 'scatter') return layoutDots(input);
  return layoutLines(input);
}

/** Where each point sits along the category axis (its band's middle), sorted, for finding the point under the pointer. */
export interface CategoryAnchors {
  at: Float64Array;
  index: Int32Array;
}

export function categoryAnchors(points: readonly Record<string, unknown>[], category: MarkScale): CategoryAnchors {
  const half = (category.bandwidth?.() ?? 0) / 2;
  const placed = points.map((point, i) => [position(category, point.xValue) + half, i] as const).filter(([at]) => Number.isFinite(at));
  placed.sort((a, b) => a[0] - b[0]);
  return { at: Float64Array.from(placed, ([at]) => at), index: Int32Array.from(placed, ([, i]) => i) };
}

/** The index of the point with a dot nearest to (along, across), or -1 when there is none: the dots of a scatter chart. */
export function nearestDot(input: Pick<MarkInput, 'points' | 'series' | 'category' | 'value'>, along: number, across: number): number {
  let best = -1;
  let bestDistance = Infinity;
  input.points.forEach((point, i) => {
    const x = position(input.category, point.xValue) - along;
    for (const { key } of input.series) {
      const y = position(input.value, numberOf(point[key])) - across;
      const distance = x * x + y * y;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i;
      }
    }
  });
  return best;
}

/** The index of the point nearest to `along` on the category axis, or -1 when there is none. */
export function nearestAnchor({ at, index }: CategoryAnchors, along: number): number {
  if (at.length === 0) return -1;
  let low = 0;
  let high = at.length - 1;
  while (low < high) {
    const mid = (low + high) >> 1;
    if ((at[mid] as number) < along) low = mid + 1;
    else high = mid;
  }
  const before = low > 0 && along - (at[low - 1] as number) < (at[low] as number) - along ? low - 1 : low;
  return index[before] as number;
}
