// Where the card's grid lines, zero rule, axis ticks and labels go, from the
// chart's scales. They are drawn as plain SVG with no component and no motion
// per tick: a chart's frame then costs a handful of elements, not a tree of
// tweened components per tick that kept every first drawing slow.
//
// Ticks follow the chart library's rules for its own axes, so a chart looks
// as it did: a label every 80 pixels along the bottom and every 50 up the
// left, four horizontal grid lines, every category of a band axis unless a
// spacing thins them out.

export interface AxisScale {
  (value: never): unknown;
  domain(): unknown[];
  range(): unknown[];
  ticks?: (count?: number) => unknown[];
  bandwidth?: () => number;
}

export interface AxisSettings {
  format: (value: unknown) => string;
  label?: string;
  /** A count, or the exact values; anything else means the default spacing. */
  ticks?: unknown;
  tickSpacing?: number;
}

export interface FrameInput {
  xScale: AxisScale;
  yScale: AxisScale;
  width: number;
  height: number;
  padding: { left: number; bottom: number };
  /** The axis values run along; scatter charts have two. */
  valueAxis: 'x' | 'y';
  scatter: boolean;
  xAxis: AxisSettings;
  yAxis: AxisSettings;
}

export interface FrameLine {
  x1: number;
  y1: number;
  x2: number;
  y2: number;
}

export interface AxisLabel {
  x: number;
  y: number;
  text: string;
  /** Shift down from the point, along the text's own direction. */
  dy: number;
  anchor: 'start' | 'middle' | 'end';
  /** Rotated a quarter turn back about its point (the left axis's title). */
  turned?: boolean;
}

export interface AxisFrame {
  rules: FrameLine[];
  ticks: FrameLine[];
  tickLabels: AxisLabel[];
  titles: AxisLabel[];
}

const TICK_LENGTH = 4;
const LABEL_GAP = 2;
/** Cap height of the 10px axis font: hangs a label below its tick, or centres it on one. */
const CAP_HEIGHT = 7;
const BOTTOM_SPACING = 80;
const LEFT_SPACING = 50;
const GRID_ROWS = 4;

const isBand = (scale: AxisScale): boolean => typeof scale.bandwidth === 'function';
const place = (scale: AxisScale, value: unknown): number => Number(scale(value as never));

function extentOf(values: readonly unknown[]): [number, number] {
  const numbers = values.map(Number).filter(Number.isFinite);
  return numbers.length === 0 ? [0, 0] : [Math.min(...numbers), Math.max(...numbers)];
}

/** The tick values of an axis: the given ones, a band's categories (thinned to `count`), or the scale's own nice ticks. */
export function tickValues(scale: AxisScale, ticks: unknown, count: number | undefined): unknown[] {
  if (Array.isArray(ticks)) return [...new Set(ticks)];
  const wanted = typeof ticks === 'number' ? ticks : count;
  if (isBand(scale)) {
    const domain = scale.domain();
    if (wanted === undefined || wanted >= domain.length) return domain;
    const step = Math.max(1, Math.ceil(domain.length / wanted));
    return domain.filter((_, i) => i % step === 0);
  }
  return scale.ticks?.(wanted) ?? [];
}

function tickCount(scale: AxisScale, settings: AxisSettings, size: number, spacing: number): number | undefined {
  if (typeof settings.ticks === 'number') return settings.ticks;
  const every = settings.tickSpacing ?? (isBand(scale) ? undefined : spacing);
  return every && size > 0 ? Math.round(size / every) : undefined;
}

const labelText = (format: (value: unknown) => string, value: unknown): string => {
  const text = format(value);
  return text === undefined || text === null ? '' : String(text);
};

function bottomAxis({ xScale, width, height, padding, xAxis }: FrameInput, frame: AxisFrame): void {
  const half = isBand(xScale) ? (xScale.bandwidth?.() ?? 0) / 2 : 0;
  for (const value of tickValues(xScale, xAxis.ticks, tickCount(xScale, xAxis, width, BOTTOM_SPACING))) {
    const x = place(xScale, value) + half;
    if (!Number.isFinite(x)) continue;
    frame.ticks.push({ x1: x, y1: height, x2: x, y2: height + TICK_LENGTH });
    frame.tickLabels.push({ x, y: height, dy: TICK_LENGTH + LABEL_GAP + CAP_HEIGHT, text: labelText(xAxis.format, value), anchor: 'middle' });
  }
  if (xAxis.label) frame.titles.push({ x: width / 2, y: height + padding.bottom, dy: 0, text: xAxis.label, anchor: 'middle' });
}

function leftAxis({ yScale, height, padding, yAxis }: FrameInput, frame: AxisFrame): void {
  const half = isBand(yScale) ? (yScale.bandwidth?.() ?? 0) / 2 : 0;
  for (const value of tickValues(yScale, yAxis.ticks, tickCount(yScale, yAxis, height, LEFT_SPACING))) {
    const y = place(yScale, value) + half;
    if (!Number.isFinite(y)) continue;
    frame.ticks.push({ x1: 0, y1: y, x2: -TICK_LENGTH, y2: y });
    frame.tickLabels.push({ x: -TICK_LENGTH, y, dy: CAP_HEIGHT / 2, text: labelText(yAxis.format, value), anchor: 'end' });
  }
  if (yAxis.label) frame.titles.push({ x: -padding.left, y: height / 2, dy: CAP_HEIGHT, text: yAxis.label, anchor: 'middle', turned: true });
}

/** Vertical lines at the x ticks and horizontal ones at four y ticks, across the plot, on the value axes only. */
export function gridLines({ xScale, yScale, width, height, valueAxis, scatter }: FrameInput): FrameLine[] {
  const lines: FrameLine[] = [];
  if ((scatter || valueAxis === 'x') && !isBand(xScale)) {
    for (const value of tickValues(xScale, undefined, undefined)) {
      const x = place(xScale, value);
      if (Number.isFinite(x)) lines.push({ x1: x, y1: 0, x2: x, y2: height });
    }
  }
  if ((scatter || valueAxis === 'y') && !isBand(yScale)) {
    for (const value of tickValues(yScale, undefined, GRID_ROWS)) {
      const y = place(yScale, value);
      if (Number.isFinite(y)) lines.push({ x1: 0, y1: y, x2: width, y2: y });
    }
  }
  return lines;
}

/** The zero line of each value axis, where zero lies on the axis. */
function rules({ xScale, yScale, width, height, valueAxis, scatter }: FrameInput): FrameLine[] {
  const lines: FrameLine[] = [];
  const zeroOn = (scale: AxisScale): number | undefined => {
    if (isBand(scale)) return undefined;
    const [low, high] = extentOf(scale.domain());
    const at = place(scale, 0);
    return low <= 0 && 0 <= high && Number.isFinite(at) ? at : undefined;
  };
  const x = scatter || valueAxis === 'x' ? zeroOn(xScale) : undefined;
  const y = scatter || valueAxis === 'y' ? zeroOn(yScale) : undefined;
  if (x !== undefined) lines.push({ x1: x, y1: 0, x2: x, y2: height });
  if (y !== undefined) lines.push({ x1: 0, y1: y, x2: width, y2: y });
  return lines;
}

/** What is drawn over the marks: zero rules, then the left and the bottom axis. */
export function axisFrame(input: FrameInput): AxisFrame {
  const frame: AxisFrame = { rules: rules(input), ticks: [], tickLabels: [], titles: [] };
  leftAxis(input, frame);
  bottomAxis(input, frame);
  return frame;
}
