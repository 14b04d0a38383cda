// A screen's `data`: inline values or data files, resolved into the record
// that the screen's values see. The result lives on the screen object itself,
// so the screen cache keeps it with the screen.

import { isRecord, type JsonRecord } from '../../client/base/json-record';

export type LoadDataFile = (file: string) => Promise<unknown>;

interface DataReference {
  file: string;
  as: string;
}

/** A text, or a record with a text `file` and a missing or text `as`. */
function asReference(value: unknown): DataReference | null {
  if (typeof value === 'string') return { file: value, as: '' };
  if (!isRecord(value) || typeof value.file !== 'string') return null;
  if (value.as !== undefined && typeof value.as !== 'string') return null;
  return { file: value.file, as: typeof value.as === 'string' ? value.as : '' };
}

async function loadReference(reference: DataReference, load: LoadDataFile): Promise<JsonRecord> {
  const loaded = await load(reference.file);
  const record = isRecord(loaded) ? loaded : {};
  return reference.as !== '' ? { [reference.as]: record } : record;
}

/** Inline data is a record without a `file` key. */
function isInlineData(value: unknown): value is JsonRecord {
  return isRecord(value) && !Object.hasOwn(value, 'file');
}

async function resolveData(data: unknown, load: LoadDataFile): Promise<JsonRecord> {
  if (!data) return {};
  if (isInlineData(data)) return data;
  if (Array.isArray(data)) {
    const references = data.map(asReference).filter((r): r is DataReference => r !== null);
    const parts = await Promise.all(references.map((r) => loadReference(r, load)));
    return Object.assign({}, ...parts) as JsonRecord;
  }
  const reference = asReference(data);
  return reference ? loadReference(reference, load) : {};
}

/**
 * Resolves the screen's `data` into its `_resolvedData` and answers the same
 * screen. A failing data file fails the whole resolution and leaves the
 * earlier `_resolvedData` in place.
 */
export async function resolveScreenData<S extends object>(screen: S, load: LoadDataFile): Promise<S> {
  const data = isRecord(screen) ? screen.data : undefined;
  const resolved = await resolveData(data, load);
  (screen as JsonRecord)._resolvedData = resolved;
  return screen;
}

/** The data a screen's values see: the resolved data, else inline data, else an empty record. */
export function screenDataOf(screen: unknown): JsonRecord {
  if (!isRecord(screen)) return {};
  if (isRecord(screen._resolvedData)) return screen._resolvedData;
  return isInlineData(screen.data) ? screen.data : {};
}
