// Puts the card's grid lines, or its zero rules, ticks, tick labels and axis
// titles, into the chart's SVG layer with one call: a few dozen elements made
// directly cost less than a component block per line and label.

import { svgElement } from '../svg-element';
import type { AxisFrame, AxisLabel, FrameLine } from './axis-layout';

const line = (className: string, { x1, y1, x2, y2 }: FrameLine): SVGElement => svgElement('line', { class: className, x1: String(x1), y1: String(y1), x2: String(x2), y2: String(y2) });

function label(className: string, { x, y, dy, anchor, turned, text }: AxisLabel): SVGElement {
  const made = svgElement('text', { class: className, x: String(x), y: String(y), dy: String(dy), 'text-anchor': anchor });
  if (turned) made.setAttribute('transform', `rotate(-90, ${x}, ${y})`);
  // Labels come from screens and data: they only ever become text.
  made.textContent = text;
  return made;
}

/** Replaces whatever `host` held with the grid lines. */
export function drawGrid(host: Element, lines: readonly FrameLine[]): void {
  const fragment = document.createDocumentFragment();
  for (const each of lines) fragment.append(line('lc-grid-line', each));
  host.replaceChildren(fragment);
}

/** Replaces whatever `host` held with the rules, ticks, tick labels and titles, in that order. */
export function drawFrame(host: Element, { rules, ticks, tickLabels, titles }: AxisFrame): void {
  const fragment = document.createDocumentFragment();
  for (const each of rules) fragment.append(line('lc-rule-line', each));
  for (const each of ticks) fragment.append(line('lc-axis-tick', each));
  for (const each of tickLabels) fragment.append(label('lc-axis-tick-label', each));
  for (const each of titles) fragment.append(label('lc-axis-label', each));
  host.replaceChildren(fragment);
}
