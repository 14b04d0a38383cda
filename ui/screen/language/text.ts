// The text and number forms of values that the whole screen language shares:
// templates, computed functions and the expression operators all read values
// through these two, so a number or a list looks the same everywhere.

/**
 * How deep the language walks into nested lists and records: far beyond real
 * data, well within the page's stack. Data files and service answers can be
 * nested deeper; what lies below is left alone (not resolved, not written out)
 * instead of overflowing the stack and blanking the screen.
 */
export const maxValueDepth = 256;

/** The text form of a value: null and absent give "", lists join their elements with ","; lists nested deeper than `maxValueDepth` count as empty. */
export function toText(value: unknown): string {
  return textAt(value, 0);
}

function textAt(value: unknown, depth: number): string {
  switch (typeof value) {
    case 'string':
      return value;
    case 'number':
      // The language's number form is exactly the shortest round-trip form (minus zero gives "0").
      return String(value);
    case 'boolean':
      return value ? 'true' : 'false';
    case 'undefined':
      return '';
    case 'bigint':
      return String(value);
    default:
      if (value === null) return '';
      if (Array.isArray(value)) return depth < maxValueDepth ? listText(value, depth + 1) : '';
      // Never the value's own toString: a record may carry a member of that name.
      return '[object Object]';
  }
}

function listText(list: readonly unknown[], depth: number): string {
  let text = '';
  for (let i = 0; i < list.length; i++) {
    if (i > 0) text += ',';
    text += textAt(list[i], depth);
  }
  return text;
}

/**
 * The number a text reads as: trimmed, empty gives 0, decimal literals and the
 * unsigned 0x/0o/0b forms; NaN for anything else, an infinity for "Infinity".
 */
export function numberOfText(text: string): number {
  return Number(text);
}

/** The number of a value, or `fallback` when it has none (or it is not finite). */
export function toFiniteNumber(value: unknown, fallback = 0): number {
  let number: number;
  switch (typeof value) {
    case 'number':
      number = value;
      break;
    case 'boolean':
      return value ? 1 : 0;
    case 'string':
      number = numberOfText(value);
      break;
    case 'undefined':
      return fallback;
    default:
      if (value === null) return 0;
      if (!Array.isArray(value)) return fallback;
      number = numberOfText(listText(value, 1));
  }
  return Number.isFinite(number) ? number : fallback;
}
