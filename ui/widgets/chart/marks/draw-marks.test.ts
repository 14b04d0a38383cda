import { describe, expect, it } from 'vitest';
import { drawMarks } from './draw-marks';
import { SEPARATE_BARS_UP_TO, type SeriesMarks } from './mark-layout';

const seriesOf = (key: string, count: number, outlined = false): SeriesMarks => ({
  key,
  color: `var(--color-${key})`,
  bars: Array.from({ length: count }, (_, i) => `M${i},10h0.5v40h-0.5Z`),
  outlined,
  line: '',
  area: '',
  dots: '',
});

const drawn = (marks: SeriesMarks[]) => {
  const host = document.createElementNS('http://www.w3.org/2000/svg', 'g');
  drawMarks(host, 'bar', marks);
  return [...host.querySelectorAll('.lc-series')].map((group) => ({
    fill: group.getAttribute('fill'),
    bars: group.querySelectorAll('.lc-bar').length,
    paths: [...group.querySelectorAll('.lc-bars')].map((path) => path.getAttribute('d')),
  }));
};

describe('drawn bars', () => {
  it('keeps an element per bar up to the limit', () => {
    const half = SEPARATE_BARS_UP_TO / 2;
    expect(drawn([seriesOf('a', half), seriesOf('b', half)])).toEqual([
      { fill: 'var(--color-a)', bars: half, paths: [] },
      { fill: 'var(--color-b)', bars: half, paths: [] },
    ]);
  });

  it('beyond it draws each series as one path holding every bar, in its colour', () => {
    const a = seriesOf('a', SEPARATE_BARS_UP_TO);
    const b = seriesOf('b', 1);
    expect(drawn([a, b])).toEqual([
      { fill: 'var(--color-a)', bars: 0, paths: [a.bars.join('')] },
      { fill: 'var(--color-b)', bars: 0, paths: [b.bars.join('')] },
    ]);
  });
});
