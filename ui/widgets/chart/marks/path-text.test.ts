import { describe, expect, it } from 'vitest';
import { t } from './path-text';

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
