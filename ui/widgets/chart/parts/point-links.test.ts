import { describe, expect, it } from 'vitest';
import { pointLinks } from './point-links';

const a = { day: 'Mon' };
const b = { day: 'Tue' };
const at = (data: unknown, x: number, y: number) => ({ data, x, y });

describe('point links', () => {
  it.each([
    ['a low and a high per row', [at(a, 1, 10), at(a, 1, 30), at(b, 2, 5), at(b, 2, 25)], [[[1, 10], [1, 30]], [[2, 5], [2, 25]]]],
    ['three values of one row make a chain', [at(a, 1, 1), at(a, 1, 2), at(a, 1, 3)], [[[1, 1], [1, 2]], [[1, 2], [1, 3]]]],
    ['a row with one point has none', [at(a, 1, 10), at(b, 2, 5), at(b, 2, 25)], [[[2, 5], [2, 25]]]],
    ['a point off the scale is left out', [at(a, 1, Number.NaN), at(a, 1, 30)], []],
    ['no points', [], []],
  ])('%s', (_, points, expected) => {
    expect(pointLinks(points).map(({ from, to }) => [[from.x, from.y], [to.x, to.y]])).toEqual(expected);
  });
});
