// The screen language's value tests that the layout code needs, in one place,
// so the layout modules import them from a single seam.

import { isRecord } from '../../client/config/json-record';
import { classifyResourceFile } from '../../client/resources/kinds';

export { isRecord };

const isText = (value: unknown): boolean => typeof value === 'string';

export function isConditionalValue(value: unknown): value is Record<string, unknown> {
  return isRecord(value) && Object.hasOwn(value, 'when') && (Object.hasOwn(value, 'value') || Object.hasOwn(value, 'fallback'));
}

export function isDynamicValue(value: unknown): value is Record<string, unknown> {
  if (!isRecord(value)) return false;
  if (isConditionalValue(value)) return true;
  const record: Record<string, unknown> = value;
  return (
    isText(record.$ref) ||
    isText(record.ref) ||
    Object.hasOwn(record, '$logic') ||
    Object.hasOwn(record, 'logic') ||
    isText(record.computed) ||
    isText(record.$computed)
  );
}

export function isConfigAssetReference(value: unknown): boolean {
  if (typeof value !== 'string') return false;
  const name = value.replace(/^(\.\/|\/)/, '').trim();
  return name !== '' && classifyResourceFile(name) === 'asset';
}

/** Screen-language truthiness: false, 0, NaN, the empty text, null and absent are false. */
export function isTruthy(value: unknown): boolean {
  return !(value === false || value === 0 || Number.isNaN(value) || value === '' || value === null || value === undefined);
}

const decimalLiteral = /^[+-]?(\d+\.?\d*|\.\d+)(e[+-]?\d+)?$/i;
const prefixedLiteral = /^0(x[0-9a-f]+|o[0-7]+|b[01]+)$/i;

/** The number of a value, or the default where it has none. */
export function toFiniteNumber(value: unknown, fallback = 0): number {
  let result: number;
  if (typeof value === 'number') result = value;
  else if (typeof value === 'boolean') result = value ? 1 : 0;
  else if (value === null) result = 0;
  else if (typeof value === 'string') {
    const text = value.trim();
    result = text === '' ? 0 : decimalLiteral.test(text) || prefixedLiteral.test(text) ? Number(text) : fallback;
  } else if (Array.isArray(value)) {
    return value.length === 1 ? toFiniteNumber(value[0] === null || value[0] === undefined ? '' : String(value[0]), fallback) : value.length === 0 ? 0 : fallback;
  } else return fallback;
  return Number.isFinite(result) ? result : fallback;
}
