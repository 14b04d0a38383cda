// Configuration files are read as untyped JSON; these guards keep the
// narrowing in one place.

export type JsonRecord = Record<string, unknown>;

/** A JSON object: not null and not an array. */
export function isRecord(value: unknown): value is JsonRecord {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Own key lookup: configuration text never reaches the prototype chain. */
export function ownValue(record: JsonRecord, key: string): unknown {
  return Object.hasOwn(record, key) ? record[key] : undefined;
}

/** The parsed value wrapped, or null when `text` is not JSON (a parsed null stays distinct). */
export function parseJson(text: string): { value: unknown } | null {
  try {
    return { value: JSON.parse(text) };
  } catch {
    return null;
  }
}
