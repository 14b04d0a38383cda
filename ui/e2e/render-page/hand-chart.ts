// The benchmark's yardstick: the marks of a chart card written by hand as
// plain SVG, from the same rows: dates parsed, d3 scales, then a rect per bar,
// a path per line or area (areas stacked) and a circle per dot. No axes, no
// tooltip, no framework.
import { scaleBand, scaleLinear, scaleTime } from 'd3-scale';

export type HandChartKind = 'area' | 'line' | 'bar' | 'scatter';

const SVG = 'http://www.w3.org/2000/svg';
const HEIGHT = 250;

export function drawHandChart(target: HTMLElement, kind: HandChartKind, rows: Record<string, unknown>[], keys: string[]): void {
  const width = Math.max(1, target.clientWidth - 48);
  const points = rows.map((row) => ({ date: new Date(String(row.date)), values: keys.map((key) => Number(row[key])) }));
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('width', String(width));
  svg.setAttribute('height', String(HEIGHT));
  const colours = ['#0d9488', '#2563eb'];
  const stacked = kind === 'area';
  const top = Math.max(...points.map(({ values }) => (stacked ? values.reduce((a, b) => a + b, 0) : Math.max(...values))));
  const y = scaleLinear().domain([0, top]).range([HEIGHT, 0]).nice();

  if (kind === 'bar') {
    const x = scaleBand<number>().domain(points.map((_, i) => i)).range([0, width]).padding(0.4);
    const sub = scaleBand<number>().domain(keys.map((_, k) => k)).range([0, x.bandwidth()]);
    keys.forEach((_, k) => {
      const group = document.createElementNS(SVG, 'g');
      group.setAttribute('fill', colours[k % 2] as string);
      points.forEach(({ values }, i) => {
        const rect = document.createElementNS(SVG, 'rect');
        const v = values[k] as number;
        rect.setAttribute('x', String((x(i) ?? 0) + (sub(k) ?? 0)));
        rect.setAttribute('y', String(y(v)));
        rect.setAttribute('width', String(sub.bandwidth()));
        rect.setAttribute('height', String(HEIGHT - y(v)));
        group.append(rect);
      });
      svg.append(group);
    });
  } else {
    const x = scaleTime().domain([points[0]?.date ?? new Date(0), points[points.length - 1]?.date ?? new Date(0)]).range([0, width]);
    const xs = points.map(({ date }) => x(date));
    const base = points.map(() => 0);
    keys.forEach((_, k) => {
      const tops = points.map(({ values }, i) => (stacked ? (base[i] as number) : 0) + (values[k] as number));
      if (kind === 'scatter') {
        const group = document.createElementNS(SVG, 'g');
        group.setAttribute('fill', colours[k % 2] as string);
        xs.forEach((px, i) => {
          const circle = document.createElementNS(SVG, 'circle');
          circle.setAttribute('cx', String(px));
          circle.setAttribute('cy', String(y(tops[i] as number)));
          circle.setAttribute('r', '5');
          group.append(circle);
        });
        svg.append(group);
        return;
      }
      const line = xs.map((px, i) => `${i === 0 ? 'M' : 'L'}${px},${y(tops[i] as number)}`).join('');
      if (stacked) {
        const back = xs.map((_, i) => xs.length - 1 - i).map((i) => `L${xs[i]},${y(base[i] as number)}`).join('');
        const area = document.createElementNS(SVG, 'path');
        area.setAttribute('d', `${line}${back}Z`);
        area.setAttribute('fill', colours[k % 2] as string);
        area.setAttribute('fill-opacity', '0.3');
        svg.append(area);
        tops.forEach((t, i) => (base[i] = t));
      }
      const path = document.createElementNS(SVG, 'path');
      path.setAttribute('d', line);
      path.setAttribute('fill', 'none');
      path.setAttribute('stroke', colours[k % 2] as string);
      svg.append(path);
    });
  }
  target.replaceChildren(svg);
}
