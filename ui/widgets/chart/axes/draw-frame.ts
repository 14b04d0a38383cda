// Puts the card's grid lines, or its zero rules, ticks, tick labels and axis
// titles, into the chart's SVG layer with one call. Lines of one kind share
// their look, so they are one path each: every element costs the page its
// making, styling and layout, and a card's frame would otherwise be most of
// the elements a small chart has. Labels stay one text each.

import { t } from '../marks/path-text';
import { svgElement } from '../svg-element';
import type { AxisFrame, AxisLabel, FrameLine } from './axis-layout';

/** A subpath per line; nothing when there are no lines. */
function lines(className: string, each: readonly FrameLine[]): SVGElement[] {
  if (each.length === 0) return [];
  let d = '';
  for (const { x1, y1, x2, y2 } of each) d += `M${t(x1)},${t(y1)}L${t(x2)},${t(y2)}`;
  return [svgElement('path', { class: className, d, fill: 'none' })];
}

function label(className: string, { x, y, dy, anchor, turned, text }: AxisLabel): SVGElement {
  const made = svgElement('text', { class: className, x: String(x), y: String(y), dy: String(dy), 'text-anchor': anchor });
  if (turned) made.setAttribute('transform', `rotate(-90, ${x}, ${y})`);
  // Labels come from screens and data: they only ever become text.
  made.textContent = text;
  return made;
}

/** Replaces whatever `host` held with the grid lines. */
export function drawGrid(host: Element, gridLines: readonly FrameLine[]): void {
  host.replaceChildren(...lines('lc-grid-line', gridLines));
}

/** Replaces whatever `host` held with the rules, ticks, tick labels and titles, in that order. */
export function drawFrame(host: Element, { rules, ticks, tickLabels, titles }: AxisFrame): void {
  const fragment = document.createDocumentFragment();
  fragment.append(...lines('lc-rule-line', rules), ...lines('lc-axis-tick', ticks));
  for (const each of tickLabels) fragment.append(label('lc-axis-tick-label', each));
  for (const each of titles) fragment.append(label('lc-axis-label', each));
  host.replaceChildren(fragment);
}
