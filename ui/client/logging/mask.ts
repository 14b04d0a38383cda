// What may leave the page in a log entry: values under sensitive keys are
// replaced, deep structures are cut, and a value that cannot be written as
// JSON is replaced as a whole.

const sensitiveKeyParts = ['password', 'passwort', 'token', 'secret', 'credential', 'authorization', 'session'];

export const redactedMarker = '[REDACTED]';
export const maxDepthMarker = '[MaxDepth]';
export const unserializableMarker = '[unserializable]';

/** Records and arrays nested deeper than this are cut. */
export const maxLogDepth = 8;

export function isSensitiveKey(key: string): boolean {
  const lower = key.toLowerCase();
  return sensitiveKeyParts.some((part) => lower.includes(part));
}

/**
 * The value with sensitive members replaced and structures below depth 8 cut.
 * The top value has depth 0 and stands under the empty key. Throws when the
 * value cannot be walked (a throwing getter, a revoked proxy).
 */
export function maskLogValue(value: unknown, key = '', depth = 0): unknown {
  if (key !== '' && isSensitiveKey(key)) return redactedMarker;
  if (value === null || typeof value !== 'object') return value;
  // Objects that write themselves as JSON (dates) are masked in that form.
  const toJSON: unknown = (value as { toJSON?: unknown }).toJSON;
  if (typeof toJSON === 'function') return maskLogValue(toJSON.call(value, key), key, depth);
  if (depth > maxLogDepth) return maxDepthMarker;
  if (Array.isArray(value)) return value.map((element) => maskLogValue(element, key, depth + 1));
  const masked: Record<string, unknown> = {};
  for (const [member, inner] of Object.entries(value)) masked[member] = maskLogValue(inner, member, depth + 1);
  return masked;
}

/** Compact JSON of the masked value, or the JSON text of the unserializable marker. */
export function serializeLogValue(value: unknown): string {
  try {
    const text = JSON.stringify(maskLogValue(value));
    // Functions and undefined have no JSON form either.
    return text === undefined ? JSON.stringify(unserializableMarker) : text;
  } catch {
    return JSON.stringify(unserializableMarker);
  }
}
