// Everything the "Chart" card shows, computed from its props and the selected
// range; the component only draws it.

import { chartPointsOf, chartSeriesOf, filterByRange, normalizeChartType, rangeLabelsOf, settledRange, type ChartPoint, type ChartSeries, type ChartType } from './chart-data';
import { chartAxisProps, formatChartNumber, formatXLabel, leftLabelRoom, type ChartAxisSettings, type ChartFormat } from './chart-format';
import { chartBounds, type ChartBounds } from './chart-extents';
import { stackLayoutOf, stackSeries, type ChartStack } from './chart-stack';
import type { ChartConfig } from './chart-theme';
import { UnprintedList } from './unprinted-list';

export interface ChartCardProps {
  chartType?: unknown;
  title?: unknown;
  subtitle?: unknown;
  class?: unknown;
  className?: unknown;
  chartClassName?: unknown;
  data?: unknown;
  xKey?: unknown;
  series?: unknown;
  ranges?: unknown;
  defaultRange?: unknown;
  currentRange?: unknown;
  orientation?: unknown;
  seriesLayout?: unknown;
  bandPadding?: unknown;
  groupPadding?: unknown;
  stackPadding?: unknown;
  xAxisLabel?: unknown;
  yAxisLabel?: unknown;
  xTicks?: unknown;
  yTicks?: unknown;
  format?: unknown;
  emptyText?: unknown;
}

export interface ChartCardView {
  chartType: ChartType;
  title: string;
  subtitle: string;
  cardClass: string;
  chartClass: string;
  ranges: string[];
  range: string;
  series: ChartSeries[];
  config: ChartConfig;
  /** The library's series: values read from the key, colour from the container's custom property. */
  chartSeries: { key: string; label: string; value: string; color: string }[];
  points: ChartPoint[];
  /** The points' extents by axis, so the chart does not walk every point to find them, and a band axis's domain. */
  bounds: ChartBounds;
  /** Stacked bars and areas: where each series lies, whose span is also the value axis's domain. */
  stack?: ChartStack;
  axes: { xAxis: ChartAxisSettings; yAxis: ChartAxisSettings };
  /** 12 pixels either side, and room on the left for the left axis's labels, which the library draws outside the plot. */
  padding: { left: number; right: number };
  formatLabel: (value: unknown) => string;
  formatValue: (value: unknown) => string;
  emptyText: string;
}

const text = (value: unknown, fallback = ''): string => (value === undefined || value === null ? fallback : String(value));
const format = (value: unknown): ChartFormat | undefined => (typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as ChartFormat) : undefined);

export function chartCardView(props: ChartCardProps, selected: string): ChartCardView {
  const chartType = normalizeChartType(props.chartType);
  const chartFormat = format(props.format);
  const series = chartSeriesOf(props.series);
  const ranges = rangeLabelsOf(props.ranges);
  const range = settledRange(selected, ranges, props.defaultRange, props.currentRange);
  const points = UnprintedList.from(filterByRange(chartPointsOf(props.data, text(props.xKey, 'label'), series, chartFormat), range));
  const keys = series.map(({ key }) => key);
  const horizontal = props.orientation === 'horizontal';
  const layout = chartType === 'area' ? areaSeriesLayout(props.seriesLayout) : chartType === 'bar' ? barSeriesLayout(props.seriesLayout) : '';
  const stackLayout = stackLayoutOf(layout, series.length);
  const stack = stackLayout ? stackSeries(points, keys, stackLayout) : undefined;
  const bounds = chartBounds(points, keys, chartType === 'bar', horizontal && (chartType === 'bar' || chartType === 'line'));
  // The chart takes the stack's span as the value axis's domain as given, and so never stacks the series itself.
  if (stack?.domain) bounds[horizontal && chartType === 'bar' ? 'xDomain' : 'yDomain'] = stack.domain;
  if (chartType === 'line') lineValueDomain(bounds, horizontal);
  const axisOptions = { chartType, orientation: props.orientation, format: chartFormat, xAxisLabel: props.xAxisLabel, yAxisLabel: props.yAxisLabel, xTicks: props.xTicks, yTicks: props.yTicks };
  return {
    chartType,
    title: text(props.title),
    subtitle: text(props.subtitle),
    cardClass: ['pt-0', text(props.className), text(props.class)].filter((part) => part !== '').join(' '),
    chartClass: text(props.chartClassName, 'aspect-auto h-[250px] w-full'),
    ranges,
    range,
    series,
    config: Object.fromEntries(series.map(({ key, label, color }) => [key, { label, color }])),
    chartSeries: series.map(({ key, label }) => ({ key, label, value: key, color: `var(--color-${key})` })),
    points,
    bounds,
    stack,
    axes: chartAxisProps(axisOptions, points),
    padding: { left: 12 + leftLabelRoom(chartType === 'bar' && horizontal, points, keys, chartFormat), right: 12 },
    formatLabel: (value) => formatXLabel(value, points, chartFormat),
    formatValue: (value) => formatChartNumber(value, chartFormat),
    emptyText: text(props.emptyText, 'Keine Chart-Daten.'),
  };
}

/**
 * A line chart's value axis spans its values and zero. The extents already
 * hold the values' span, so the chart is handed that as the axis's domain
 * instead of gathering every value of every series again to find it.
 */
function lineValueDomain(bounds: ChartBounds, horizontal: boolean): void {
  const axis = horizontal ? 'x' : 'y';
  const [low, high] = bounds.extents[axis];
  if (typeof low === 'number' && typeof high === 'number') bounds[axis === 'x' ? 'xDomain' : 'yDomain'] = [Math.min(0, low), Math.max(0, high)];
}

/** Area charts stack unless told otherwise ("group" divides a band and means nothing to an area). */
export function areaSeriesLayout(layout: unknown): string {
  return layout === undefined || layout === null || layout === 'group' ? 'stack' : String(layout);
}

export function barSeriesLayout(layout: unknown): string {
  return layout === undefined || layout === null ? 'group' : String(layout);
}

/** What the hover highlight marks for each kind, as each of the library's charts marks it. */
export function highlightOf(chartType: ChartType): { lines?: boolean; points?: boolean; area?: boolean; axis?: 'both' } {
  if (chartType === 'bar') return { area: true };
  if (chartType === 'scatter') return { lines: true, points: true, axis: 'both' };
  return { lines: true, points: true };
}
