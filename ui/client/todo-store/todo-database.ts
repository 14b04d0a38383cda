// The browser's twin of the host's to-do database: one IndexedDB database for
// every configuration, each row tagged with the configuration it belongs to.
// Dexie is loaded on first use, in its own chunk.

import type { Dexie, EntityTable } from 'dexie';
import { localTodoDatabaseName } from '../base/page-names';

export interface LocalTodoRecord {
  id?: number;
  configId: string;
  text: string;
  isDone: boolean;
  createdAt: string;
  updatedAt: string;
}

export type LocalTodoDatabase = Dexie & { todos: EntityTable<LocalTodoRecord, 'id'> };

export const storeUnavailableMessage = 'Browser local storage is not available.';

/**
 * Opens the database once per opener: the first call loads Dexie and
 * declares the schema, and that outcome (a failure included) is kept. A page
 * without IndexedDB gets no store, checked again at every call.
 */
export function localTodoStoreOpener(name = localTodoDatabaseName): () => Promise<LocalTodoDatabase | null> {
  let opening: Promise<LocalTodoDatabase | null> | null = null;
  const create = async (): Promise<LocalTodoDatabase | null> => {
    try {
      const { Dexie } = await import('dexie');
      const db = new Dexie(name) as LocalTodoDatabase;
      db.version(1).stores({ todos: '++id, configId, updatedAt' });
      return db;
    } catch {
      return null;
    }
  };
  return () => {
    if (typeof indexedDB === 'undefined') return Promise.resolve(null);
    return (opening ??= create());
  };
}

/** The browser clock's UTC time with milliseconds (24 characters). */
export function browserTimestamp(): string {
  return new Date().toISOString();
}
