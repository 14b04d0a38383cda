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
  return (
    isConditionalValue(value) ||
    isText(value.$ref) ||
    isText(value.ref) ||
    Object.hasOwn(value, '$logic') ||
    Object.hasOwn(value, 'logic') ||
    isText(value.computed) ||
    isText(value.$computed)
  );
}

export function isConfigAssetReference(value: unknown): boolean {
  if (typeof value !== 'string') return false;
  const name = value.replace(/^(\.\/|\/)/, '').trim();
  return name !== '' && classifyResourceFile(name) === 'asset';
}
