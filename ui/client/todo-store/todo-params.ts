// Parameter readers of the browser to-do store. They follow the page's own
// conversions, which differ from the host's stricter readers on purpose: the
// id reader takes any numeric text, and every non-zero number is true.

import { ownValue, type JsonRecord } from '../base/json-record';

export function requiredText(params: JsonRecord, key: string): string {
  const value = ownValue(params, key);
  const text = typeof value === 'string' ? value.trim() : '';
  if (text === '') throw new Error(`Missing ${key} parameter.`);
  return text;
}

export function requiredId(params: JsonRecord): number {
  const value = ownValue(params, 'id');
  const id = typeof value === 'number' ? value : typeof value === 'string' ? Number(value) : Number.NaN;
  if (!Number.isFinite(id)) throw new Error('Missing id parameter.');
  return id;
}

export function optionalBoolean(params: JsonRecord, key: string): boolean | undefined {
  const value = ownValue(params, key);
  if (typeof value === 'boolean') return value;
  if (typeof value === 'number') return value !== 0;
  if (typeof value === 'string') return ['true', '1', 'yes'].includes(value.toLowerCase());
  return undefined;
}
