// What the marks need from the chart library's chart state: its scales and
// its value axis. Read here in one place, so the library's shape is named once.

import type { ChartStack } from '../chart-stack';
import type { MarkInput, MarkKind, MarkScale } from './mark-layout';

export interface ChartContextLike {
  valueAxis?: 'x' | 'y';
  xScale: MarkScale;
  yScale: MarkScale;
  x1Scale?: MarkScale | null;
  y1Scale?: MarkScale | null;
}

export interface MarkOptions {
  kind: MarkKind;
  points: readonly Record<string, unknown>[];
  series: readonly { key: string; color: string }[];
  /** The card's stack, when its bars or areas stack. */
  stack?: ChartStack;
  stackPadding?: number;
}

export function markInputOf(context: ChartContextLike, { kind, points, series, stack, stackPadding }: MarkOptions): MarkInput {
  const horizontal = context.valueAxis === 'x';
  // Lines and dots read their own values; bars and areas follow the stack when the card has one.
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
    stack: stacks ? stack?.spans : undefined,
    stackPadding,
    columnWidth: 1 / (typeof window === 'undefined' ? 1 : window.devicePixelRatio || 1),
  };
}
