// Truthiness, loose equality and comparison of the expression language. The
// rules resemble the page script's own, but are written out so that records
// never convert themselves (a record may hold a member named "toString").

import { numberOfText, toText } from './text';

/** False for false, 0, NaN, "", null and absent; true for everything else (also [] and {}). */
export function isTruthy(value: unknown): boolean {
  switch (typeof value) {
    case 'boolean':
      return value;
    case 'number':
      return value !== 0 && !Number.isNaN(value);
    case 'string':
      return value !== '';
    case 'undefined':
      return false;
    default:
      return value !== null;
  }
}

const isCompound = (value: unknown): value is object => typeof value === 'object' && value !== null;

/** Loose equality: numbers and texts meet as numbers, booleans as 1/0, lists and records by their text form. */
export function looseEquals(a: unknown, b: unknown): boolean {
  for (;;) {
    if (a === b) return true;
    const kindA = typeof a;
    const kindB = typeof b;
    if (a === null || a === undefined || b === null || b === undefined) {
      return (a === null || a === undefined) && (b === null || b === undefined);
    }
    if (kindA === kindB) return false; // same kind but not identical (NaN, distinct lists or records)
    if (kindA === 'number' && kindB === 'string') return a === numberOfText(b as string);
    if (kindA === 'string' && kindB === 'number') return numberOfText(a as string) === b;
    if (kindA === 'boolean') {
      a = a ? 1 : 0;
      continue;
    }
    if (kindB === 'boolean') {
      b = b ? 1 : 0;
      continue;
    }
    if (isCompound(a) && (kindB === 'number' || kindB === 'string')) {
      a = toText(a);
      continue;
    }
    if (isCompound(b) && (kindA === 'number' || kindA === 'string')) {
      b = toText(b);
      continue;
    }
    return false;
  }
}

export type ComparisonOperator = '<' | '<=' | '>' | '>=';

function comparable(value: unknown): unknown {
  return isCompound(value) ? toText(value) : value;
}

function numberOf(value: unknown): number {
  switch (typeof value) {
    case 'number':
      return value;
    case 'boolean':
      return value ? 1 : 0;
    case 'string':
      return numberOfText(value);
    case 'undefined':
      return Number.NaN;
    default:
      return value === null ? 0 : Number.NaN;
  }
}

// -1, 0 or 1 for ordered sides; NaN when a side is NaN, so every comparison is false.
function order(a: number | string, b: number | string): number {
  if (a < b) return -1;
  if (a > b) return 1;
  return a === b ? 0 : Number.NaN;
}

/** Texts compare by UTF-16 code unit, everything else as numbers; NaN makes every comparison false. */
export function compare(operator: ComparisonOperator, left: unknown, right: unknown): boolean {
  const a = comparable(left);
  const b = comparable(right);
  const sides = typeof a === 'string' && typeof b === 'string' ? order(a, b) : order(numberOf(a), numberOf(b));
  switch (operator) {
    case '<':
      return sides < 0;
    case '<=':
      return sides <= 0;
    case '>':
      return sides > 0;
    case '>=':
      return sides >= 0;
  }
}
