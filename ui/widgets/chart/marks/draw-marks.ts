// Puts laid-out marks into the chart's SVG layer: a group per series holding
// its bars (one path for all of them on a dense chart), its area and line, or
// its dots. Everything is built detached and
// put in with one call, so the page lays it out once.

import { svgElement as element } from '../svg-element';
import { barsDrawnAsOne, type MarkKind, type SeriesMarks } from './mark-layout';

const SVG = 'http://www.w3.org/2000/svg';

function seriesGroup(kind: MarkKind, { key, color, bars, outlined, line, area, dots }: SeriesMarks, barsAsOne: boolean): SVGElement {
  // Series keys come from screens: they only ever reach attribute values.
  const group = element('g', { class: outlined ? 'lc-series lc-outlined' : 'lc-series', 'data-series': key });
  if (kind === 'bar') {
    group.setAttribute('fill', color);
    group.setAttribute('stroke-width', '1');
    if (barsAsOne) group.append(element('path', { class: 'lc-bars', d: bars.join('') }));
    else for (const d of bars) {
      const bar = document.createElementNS(SVG, 'path');
      bar.setAttribute('class', 'lc-bar');
      bar.setAttribute('d', d);
      group.append(bar);
    }
  } else if (kind === 'scatter') {
    group.append(element('path', { class: 'lc-points', d: dots, fill: color, stroke: 'none' }));
  } else {
    if (area) group.append(element('path', { class: 'lc-path lc-area-path', d: area, fill: color, 'fill-opacity': '0.3', stroke: 'none' }));
    group.append(element('path', { class: kind === 'area' ? 'lc-path lc-area-line' : 'lc-path lc-spline-path', d: line, fill: 'none', stroke: color }));
  }
  return group;
}

/** Replaces whatever `host` held with the given marks. */
export function drawMarks(host: Element, kind: MarkKind, marks: readonly SeriesMarks[]): void {
  const fragment = document.createDocumentFragment();
  const barsAsOne = kind === 'bar' && barsDrawnAsOne(marks);
  for (const series of marks) fragment.append(seriesGroup(kind, series, barsAsOne));
  host.replaceChildren(fragment);
}
