// What the marks need from the chart library's chart state: its scales, its
// value axis and its stacks. Read here in one place, so the library's shape
// is named once.

import type { MarkInput, MarkKind, MarkScale } from './mark-layout';

export interface ChartContextLike {
  valueAxis?: 'x' | 'y';
  xScale: MarkScale;
  yScale: MarkScale;
  x1Scale?: MarkScale | null;
  y1Scale?: MarkScale | null;
  stackAccessorsFor?(options: { seriesKey: string; stacksImplicitly?: boolean }): { value: (point: never) => readonly [number, number] | undefined } | null;
}

export interface MarkOptions {
  kind: MarkKind;
  points: readonly Record<string, unknown>[];
  series: readonly { key: string; color: string }[];
  stackPadding?: number;
}

export function markInputOf(context: ChartContextLike, { kind, points, series, stackPadding }: MarkOptions): MarkInput {
  const horizontal = context.valueAxis === 'x';
  // Lines and dots read their own values; bars and areas follow the chart's stack when it has one.
  const stacks = kind === 'bar' || kind === 'area';
  const subBand = kind === 'bar' ? ((horizontal ? context.y1Scale : context.x1Scale) ?? undefined) : undefined;
  return {
    kind,
    points,
    series,
    horizontal,
    category: horizontal ? context.yScale : context.xScale,
    value: horizontal ? context.xScale : context.yScale,
    subBand,
    stackOf: stacks ? (key) => context.stackAccessorsFor?.({ seriesKey: key, stacksImplicitly: true })?.value ?? null : undefined,
    stackPadding,
    columnWidth: 1 / (typeof window === 'undefined' ? 1 : window.devicePixelRatio || 1),
  };
}
