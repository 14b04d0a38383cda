// The page's own persistent store of runtime files in a browser: the IndexedDB
// database "quillaron_runtime_cache". Dexie is loaded on first use. Without
// IndexedDB, or when opening fails, the store is absent for the rest of the
// page: reads find nothing and writes do nothing.

import type { Dexie, EntityTable } from 'dexie';

export interface StoredResource {
  key: string;
  configId: string;
  relativePath: string;
  kind: 'text' | 'binary';
  text?: string;
  bytes?: Uint8Array;
  sizeBytes: number;
  cachedAt: string;
}

type ResourceDatabase = Dexie & { resources: EntityTable<StoredResource, 'key'> };

let opening: Promise<ResourceDatabase | null> | null = null;
// The last counted number of records; null when counting failed.
let recordCount: number | null = null;

async function openDatabase(): Promise<ResourceDatabase | null> {
  if (typeof indexedDB === 'undefined') return null;
  try {
    const { Dexie } = await import('dexie');
    const db = new Dexie('quillaron_runtime_cache') as ResourceDatabase;
    db.version(1).stores({ resources: 'key, configId, relativePath, kind, cachedAt' });
    await db.open();
    await countRecords(db);
    return db;
  } catch {
    return null;
  }
}

function database(): Promise<ResourceDatabase | null> {
  return (opening ??= openDatabase());
}

async function countRecords(db: ResourceDatabase): Promise<void> {
  try {
    recordCount = await db.resources.count();
  } catch {
    recordCount = null;
  }
}

/** The stored record under key, or null. A store that fails to read counts as empty. */
export async function readStoredResource(key: string): Promise<StoredResource | null> {
  const db = await database();
  if (!db) return null;
  let record: StoredResource | undefined;
  try {
    record = await db.resources.get(key);
  } catch {
    return null;
  }
  if (!record) return null;
  await countRecords(db);
  return record;
}

/** Stores a record; a failing write fails the call. */
export async function writeStoredResource(record: StoredResource): Promise<void> {
  const db = await database();
  if (!db) return;
  await db.resources.put(record);
  await countRecords(db);
}

/** Empties the whole table, for every configuration. */
export async function clearStoredResources(): Promise<void> {
  const db = await database();
  if (!db) return;
  await db.resources.clear();
  recordCount = 0;
}

export function browserStoreStats(): { backend: string; count: number | null } {
  return { backend: 'dexie-indexeddb', count: recordCount };
}
