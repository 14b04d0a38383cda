// Texts of a chart: axis labels, tooltip values and the named formats of the
// low-level parts. The card formats in "en-US" and "USD" unless its format
// says otherwise, apart from the page's own German defaults, because chart
// screens are written against these defaults.

export interface ChartFormat {
  date?: 'iso' | 'short' | Intl.DateTimeFormatOptions;
  number?: string;
  locale?: string;
  currency?: string;
  minimumFractionDigits?: number;
  maximumFractionDigits?: number;
}

export interface ChartAxisSettings {
  format: (value: unknown) => string;
  label: string | undefined;
  ticks: never;
  /** Pixels between labels on the category axis of a bar chart, whose band scale would otherwise label every bar. */
  tickSpacing?: number;
}

const textOf = (value: unknown): string => (value === undefined || value === null ? '' : String(value));

const asFormat = (format: unknown): ChartFormat =>
  typeof format === 'object' && format !== null && !Array.isArray(format) ? (format as ChartFormat) : {};

// Building an Intl formatter is slow next to using one; axes and tooltips ask
// for the same few over and over.
const formatters = new Map<string, Intl.NumberFormat | Intl.DateTimeFormat>();
function cached<T extends Intl.NumberFormat | Intl.DateTimeFormat>(kind: string, locale: string, options: object, make: () => T): T {
  const key = `${kind}|${locale}|${JSON.stringify(options)}`;
  let formatter = formatters.get(key);
  if (!formatter) {
    formatter = make();
    formatters.set(key, formatter);
  }
  return formatter as T;
}

function numberFormat(locale: string, options: Intl.NumberFormatOptions): Intl.NumberFormat {
  return cached('n', locale, options, () => {
    try {
      return new Intl.NumberFormat(locale, options);
    } catch {
      // A screen's unknown locale or style must not break the chart.
      return new Intl.NumberFormat('en-US');
    }
  });
}

function dateFormat(locale: string, options: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  return cached('d', locale, options, () => {
    try {
      return new Intl.DateTimeFormat(locale, options);
    } catch {
      return new Intl.DateTimeFormat('en-US', { month: 'short', day: 'numeric' });
    }
  });
}

/** The date format of a chart, resolved once: labelling every point of a long series looks the formatter up only once. */
export function chartDateLabeller(format?: ChartFormat): (date: Date) => string {
  const { date: style, locale } = asFormat(format);
  if (style === 'iso') return (date) => date.toISOString().slice(0, 10);
  const options: Intl.DateTimeFormatOptions =
    typeof style === 'object' && style !== null
      ? style
      : style === 'short'
        ? { year: '2-digit', month: 'numeric', day: 'numeric' }
        : { month: 'short', day: 'numeric' };
  const formatter = dateFormat(locale ?? 'en-US', options);
  return (date) => formatter.format(date);
}

export function formatChartDate(date: Date, format?: ChartFormat): string {
  return chartDateLabeller(format)(date);
}

export function formatChartNumber(value: unknown, format?: ChartFormat): string {
  const number = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  if (!Number.isFinite(number)) return textOf(value);
  const { number: style = 'decimal', locale = 'en-US', currency, minimumFractionDigits, maximumFractionDigits } = asFormat(format);
  const options: Intl.NumberFormatOptions = { style: style as Intl.NumberFormatOptions['style'] };
  if (style === 'currency') options.currency = currency ?? 'USD';
  if (minimumFractionDigits !== undefined) options.minimumFractionDigits = minimumFractionDigits;
  if (maximumFractionDigits !== undefined) options.maximumFractionDigits = maximumFractionDigits;
  return numberFormat(locale, options).format(number);
}

/**
 * The x label of a value: a date is formatted; a position names the plotted
 * point that sits there. The point is found by its own `xValue`, so a dropped
 * row does not shift the labels of the rows after it.
 */
export function formatXLabel(value: unknown, points: readonly { xValue: unknown; label: string }[], format?: ChartFormat): string {
  if (value instanceof Date) return formatChartDate(value, format);
  if (typeof value === 'number') {
    const position = Math.round(value);
    const point = points.find((candidate) => candidate.xValue === position);
    return point ? point.label : String(value);
  }
  return textOf(value);
}

type ChartPointLike = { label: string } & Record<string, unknown>;

export function chartAxisProps(
  options: { chartType: string; orientation?: unknown; format?: ChartFormat; xAxisLabel?: unknown; yAxisLabel?: unknown; xTicks?: unknown; yTicks?: unknown },
  points: readonly { xValue: unknown; label: string }[],
): { xAxis: ChartAxisSettings; yAxis: ChartAxisSettings } {
  const label = (text: unknown) => (typeof text === 'string' && text !== '' ? text : undefined);
  const y: ChartAxisSettings = { format: (value) => formatChartNumber(value, options.format), label: label(options.yAxisLabel), ticks: options.yTicks as never };
  const x: ChartAxisSettings = { format: (value) => formatXLabel(value, points, options.format), label: label(options.xAxisLabel), ticks: options.xTicks as never };
  if (options.chartType !== 'bar') return { xAxis: x, yAxis: y };
  // A band scale labels every bar unless given a spacing: along the bottom,
  // the width of the longest label; along the left, a line of text.
  return options.orientation === 'horizontal'
    ? { xAxis: y, yAxis: { ...x, tickSpacing: TICK_LINE_PX } }
    : { xAxis: { ...x, tickSpacing: labelWidth(longestLabel(points)) + TICK_GAP_PX }, yAxis: y };
}

/** Rough width of an axis label in the library's 10px axis font: enough to keep labels apart and inside the card. */
const CHAR_PX = 6;
const TICK_GAP_PX = 16;
const TICK_LINE_PX = 20;
const labelWidth = (characters: number): number => characters * CHAR_PX;
const longestLabel = (points: readonly { label: string }[]): number => points.reduce((longest, point) => Math.max(longest, point.label.length), 0);

/**
 * Room left of the plot for the left axis's labels: category labels for a
 * horizontal bar chart, else the value labels, of which the widest is about
 * the formatted largest total of a point (stacks reach it).
 */
export function leftLabelRoom(horizontalBars: boolean, points: readonly ChartPointLike[], seriesKeys: readonly string[], format: ChartFormat | undefined): number {
  if (horizontalBars) return labelWidth(longestLabel(points));
  let highest = 0;
  let lowest = 0;
  for (const point of points) {
    let above = 0;
    let below = 0;
    for (const key of seriesKeys) {
      const value = Number(point[key]);
      if (value > 0) above += value;
      else if (value < 0) below += value;
    }
    highest = Math.max(highest, above);
    lowest = Math.min(lowest, below);
  }
  return labelWidth(Math.max(formatChartNumber(highest, format).length, formatChartNumber(lowest, format).length));
}

const namedStyles: Record<string, Intl.NumberFormatOptions> = {
  integer: { style: 'decimal', maximumFractionDigits: 0 },
  decimal: { style: 'decimal' },
  currency: { style: 'currency', currency: 'USD' },
  percent: { style: 'percent' },
};

export function formatChartValue(value: unknown, name: string | undefined): string {
  if (name === 'empty') return '';
  if (name === 'monthDay') {
    const date = value instanceof Date ? value : typeof value === 'string' ? new Date(value) : undefined;
    if (date && !Number.isNaN(date.getTime())) return dateFormat('en-US', { month: 'short', day: 'numeric' }).format(date);
  } else if (name !== undefined && Object.hasOwn(namedStyles, name)) {
    const style = namedStyles[name] as Intl.NumberFormatOptions;
    const number = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
    if (Number.isFinite(number)) return numberFormat('en-US', style).format(number);
  }
  return textOf(value);
}

export function chartFormatter(name: unknown): ((value: unknown) => string) | undefined {
  if (typeof name !== 'string') return undefined;
  return (value) => formatChartValue(value, name);
}

export type ChartAccessorInput = string | ((row: never) => unknown) | readonly string[] | undefined | null;

/** A list of field names reads those fields as one tuple (range bars, high-low links); anything else passes on. */
export function chartAccessor(accessor: unknown): unknown {
  if (Array.isArray(accessor)) {
    const fields = accessor.map(String);
    return (row: Record<string, unknown>) => fields.map((field) => (row && Object.hasOwn(row, field) ? row[field] : undefined));
  }
  return accessor ?? undefined;
}

/** The tooltip record's field, only for a text key and a record. */
export function tooltipField(data: unknown, key: unknown): unknown {
  if (typeof key !== 'string' || typeof data !== 'object' || data === null) return undefined;
  return Object.hasOwn(data, key) ? (data as Record<string, unknown>)[key] : undefined;
}
