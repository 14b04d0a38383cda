import { describe, expect, it } from 'vitest';
import { pixelColumnIndices } from './pixel-reduction';

/** Per column: the first and last y, and the lowest and highest, of the points kept. */
function columns(xs: number[], ys: number[], indices: number[], width: number) {
  const seen = new Map<number, { first: number; last: number; low: number; high: number }>();
  for (const i of indices) {
    const column = Math.floor((xs[i] as number) / width);
    const y = ys[i] as number;
    const entry = seen.get(column);
    if (!entry) seen.set(column, { first: y, last: y, low: y, high: y });
    else Object.assign(entry, { last: y, low: Math.min(entry.low, y), high: Math.max(entry.high, y) });
  }
  return [...seen.entries()];
}

const wave = (count: number, span: number) => {
  const xs = Array.from({ length: count }, (_, i) => (i / (count - 1)) * span);
  const ys = xs.map((x, i) => 100 + 80 * Math.sin(x / 7) + ((i * 7919) % 13) - 6);
  return { xs, ys };
};

describe('pixel column reduction', () => {
  it.each([
    ['50,000 points over 600 pixels', 50_000, 600, 1],
    ['10,000 points over 300 pixels at twice the pixel density', 10_000, 300, 0.5],
    ['fewer points than columns', 200, 600, 1],
  ])('%s: every column keeps its first, last, lowest and highest point', (_, count, span, width) => {
    const { xs, ys } = wave(count, span);
    const all = xs.map((__, i) => i);
    const kept = pixelColumnIndices(xs, [ys], width);
    expect(columns(xs, ys, kept, width)).toEqual(columns(xs, ys, all, width));
    // Kept in order, and the ends of the line stay.
    expect(kept).toEqual([...kept].sort((a, b) => a - b));
    expect(kept[0]).toBe(0);
    expect(kept.at(-1)).toBe(count - 1);
    if (count > 4 * span / width) expect(kept.length).toBeLessThanOrEqual((4 * span) / width + 4);
  });

  it('keeps what both edges of an area show', () => {
    const { xs, ys } = wave(20_000, 400);
    const bottoms = ys.map((y, i) => y / 2 + (i % 5));
    const kept = pixelColumnIndices(xs, [ys, bottoms]);
    const all = xs.map((__, i) => i);
    expect(columns(xs, ys, kept, 1)).toEqual(columns(xs, ys, all, 1));
    expect(columns(xs, bottoms, kept, 1)).toEqual(columns(xs, bottoms, all, 1));
  });

  it.each([
    ['x out of order', [0, 2, 1, 3], [1, 2, 3, 4]],
    ['a y off the scale', [0, 0.1, 0.2, 0.3], [1, Number.NaN, 3, 4]],
    ['an x off the scale', [0, Number.NaN, 0.2, 0.3], [1, 2, 3, 4]],
  ])('keeps every point with %s', (_, xs, ys) => {
    expect(pixelColumnIndices(xs, [ys])).toEqual([0, 1, 2, 3]);
  });
});
