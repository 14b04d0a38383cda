// The ten computed functions a screen may call by name. Arguments arrive
// resolved; a default applies only to an absent argument, never to null.

import { namedAssetUrl } from './config-assets';
import { toFiniteNumber, toText } from './text';

export type ComputedFunction = (args: readonly unknown[]) => unknown;

/** Longest list `range` makes: beyond it the call fails (and the value's fallback is used). */
export const rangeLimit = 100_000;

const argument = (args: readonly unknown[], index: number, fallback: unknown): unknown =>
  args[index] === undefined ? fallback : args[index];

// Formatters are costly to make and screens format in every row; malformed
// locales and currency codes throw before anything is kept.
const formatters = new Map<string, Intl.NumberFormat>();

function formatter(locale: string, currency: string | null): Intl.NumberFormat {
  const key = currency === null ? locale : `${locale}\u0000${currency}`;
  let format = formatters.get(key);
  if (format === undefined) {
    format = currency === null ? new Intl.NumberFormat(locale) : new Intl.NumberFormat(locale, { style: 'currency', currency });
    if (formatters.size >= 200) formatters.clear();
    formatters.set(key, format);
  }
  return format;
}

const statusClasses: readonly (readonly [readonly string[], string])[] = [
  [['done'], 'border-emerald-200 bg-emerald-50 text-emerald-700'],
  [['process'], 'border-amber-200 bg-amber-50 text-amber-700'],
  [['active', 'running'], 'border-emerald-200 bg-emerald-50 text-emerald-700'],
  [['stopped', 'error'], 'border-red-200 bg-red-50 text-red-700'],
];
const neutralStatusClass = 'border-border bg-muted text-muted-foreground';

function currencyCode(value: unknown): string {
  const code = toText(value);
  // The formatter accepts any three letters; the check makes the refusal independent of it.
  if (!/^[A-Za-z]{3}$/.test(code)) throw new RangeError(`Invalid currency code "${code}".`);
  return code;
}

export const computedFunctions: Readonly<Record<string, ComputedFunction>> = Object.freeze({
  count: (args) => (Array.isArray(args[0]) ? args[0].length : 0),
  range: (args) => {
    const length = Math.max(0, Math.floor(toFiniteNumber(args[0])));
    if (length > rangeLimit) throw new RangeError(`range is limited to ${rangeLimit} elements.`);
    return Array.from({ length }, (_, i) => i);
  },
  join: (args) => {
    const list = args[0];
    if (!Array.isArray(list)) return '';
    const separator = toText(argument(args, 1, ', '));
    return list.map(toText).join(separator);
  },
  upper: (args) => toText(args[0]).toUpperCase(),
  lower: (args) => toText(args[0]).toLowerCase(),
  formatNumber: (args) => formatter(toText(argument(args, 1, 'de-DE')), null).format(toFiniteNumber(args[0])),
  formatCurrency: (args) => {
    const currency = currencyCode(argument(args, 1, 'EUR'));
    return formatter(toText(argument(args, 2, 'de-DE')), currency).format(toFiniteNumber(args[0]));
  },
  concat: (args) => args.map(toText).join(''),
  statusClass: (args) => {
    const status = toText(args[0]).toLowerCase();
    for (const [words, classes] of statusClasses) {
      if (words.some((word) => status.includes(word))) return classes;
    }
    return neutralStatusClass;
  },
  configAsset: (args) => namedAssetUrl(toText(args[0])),
});

export function isComputedFunction(name: unknown): name is string {
  return typeof name === 'string' && Object.hasOwn(computedFunctions, name);
}

/** Calls a computed function by name; fails for a name that is not one of them. */
export function callComputedFunction(name: string, args: readonly unknown[]): unknown {
  if (!isComputedFunction(name)) throw new Error(`Unknown computed function "${name}".`);
  return computedFunctions[name]!(args);
}
