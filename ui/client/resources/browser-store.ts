// The page's own persistent store of runtime files in a browser: one IndexedDB
// database (its name is in base/page-names.ts). Dexie is loaded on first use.
// Without IndexedDB, or when opening fails, the store is absent for the rest
// of the page: reads find nothing and writes do nothing.

import type { Dexie, EntityTable } from 'dexie';
import { browserStoreDatabaseName } from '../base/page-names';
import type { PageState } from '../page/page-types';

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

interface Connection {
  opening: Promise<ResourceDatabase | null> | null;
  /** The last counted number of records; null when counting failed. */
  recordCount: number | null;
}

// One connection per page.
const connection = (page: PageState): Connection => page.storage('browser-store', (): Connection => ({ opening: null, recordCount: null }));

async function openDatabase(page: PageState): Promise<ResourceDatabase | null> {
  if (typeof indexedDB === 'undefined') return null;
  try {
    const { Dexie } = await import('dexie');
    const db = new Dexie(browserStoreDatabaseName) as ResourceDatabase;
    db.version(1).stores({ resources: 'key, configId, relativePath, kind, cachedAt' });
    await db.open();
    await countRecords(page, db);
    return db;
  } catch {
    return null;
  }
}

function database(page: PageState): Promise<ResourceDatabase | null> {
  return (connection(page).opening ??= openDatabase(page));
}

async function countRecords(page: PageState, db: ResourceDatabase): Promise<void> {
  try {
    connection(page).recordCount = await db.resources.count();
  } catch {
    connection(page).recordCount = null;
  }
}

/** The stored record under key, or null. A store that fails to read counts as empty. */
export async function readStoredResource(page: PageState, key: string): Promise<StoredResource | null> {
  const db = await database(page);
  if (!db) return null;
  let record: StoredResource | undefined;
  try {
    record = await db.resources.get(key);
  } catch {
    return null;
  }
  if (!record) return null;
  await countRecords(page, db);
  return record;
}

/** Stores a record; a failing write fails the call. */
export async function writeStoredResource(page: PageState, record: StoredResource): Promise<void> {
  const db = await database(page);
  if (!db) return;
  await db.resources.put(record);
  await countRecords(page, db);
}

/** Empties the whole table, for every configuration. */
export async function clearStoredResources(page: PageState): Promise<void> {
  const db = await database(page);
  if (!db) return;
  await db.resources.clear();
  connection(page).recordCount = 0;
}

export function browserStoreStats(page: PageState): { backend: string; count: number | null } {
  return { backend: 'dexie-indexeddb', count: connection(page).recordCount };
}
