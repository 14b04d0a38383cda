import { describe, expect, it } from 'vitest';
import { areaPath, t } from './path-text';

const asBefore = (value: number) => String(Math.round(value * 100) / 100);

describe('numbers in path text', () => {
  it.each([0, -0, 0.004, -0.004, 0.005, -0.005, 0.1, -0.1, 0.07, 1.5, 12.345, -12.3, 99.999, 250, -1144, 1e6 + 0.07, 1e17, Number.NaN, Infinity, -Infinity])('%d reads as two decimals would', (value) => {
    expect(t(value)).toBe(asBefore(value));
  });

  it('agrees with two decimals on a spread of screen coordinates', () => {
    const values = Array.from({ length: 20_000 }, (_, i) => Math.sin(i) * 3000 + i / 7);
    expect(values.filter((value) => t(value) !== asBefore(value))).toEqual([]);
  });
});

describe('area path', () => {
  const N = Number.NaN;
  it.each([
    ['one band, back along the bottom', [0, 1, 2], [5, 6, 7], [0, 0, 1], [0, 1, 2], 'M0,5L1,6L2,7L2,1L1,0L0,0Z'],
    ['a point off the scale splits it in two', [0, 1, 2, 3], [5, N, 7, 8], [0, 0, 0, 0], [0, 1, 2, 3], 'M0,5L0,0ZM2,7L3,8L3,0L2,0Z'],
    ['off the scale at both ends', [0, 1, 2, 3], [N, 6, 7, N], [0, 0, 0, 0], [0, 1, 2, 3], 'M1,6L2,7L2,0L1,0Z'],
    ['only the kept indices', [0, 1, 2, 3], [5, 6, 7, 8], [0, 0, 0, 0], [0, 3], 'M0,5L3,8L3,0L0,0Z'],
    ['nothing on the scale', [0, 1], [N, N], [0, 0], [0, 1], ''],
  ])('%s', (_, xs, tops, bottoms, indices, expected) => {
    expect(areaPath(xs, tops, bottoms, indices)).toBe(expected);
  });
});
