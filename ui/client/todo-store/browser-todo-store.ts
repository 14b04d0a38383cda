// The to-do actions and built-in resources that a browser answers itself, with
// the host's action ids, row shape and result shape. The rows of a
// configuration are those tagged with the id that is active at the call.

import type { JsonRecord } from '../base/json-record';
import type { ActionResult } from '../runtime/host-types';
import { browserTimestamp, storeUnavailableMessage, type LocalTodoDatabase, type LocalTodoRecord } from './todo-database';
import { optionalBoolean, requiredId, requiredText } from './todo-params';

export interface TodoRow {
  id: number;
  isDone: boolean;
  text: string;
}

export interface BrowserTodoStoreOptions {
  /** The active configuration id, read at every call. */
  configId: () => string;
  /** The database, or null when the page cannot keep one. */
  open: () => Promise<LocalTodoDatabase | null>;
  now?: () => string;
}

export interface BrowserTodoStore {
  /** An ActionResult, or null for an action id the store does not handle. */
  runBrowserTodoAction(actionId: string, params?: JsonRecord): Promise<ActionResult | null>;
  /** Rows of a built-in resource, or null. */
  browserResource(resourceId: string): Promise<JsonRecord[] | null>;
}

const companyName = 'Quillaron';

function actionResult(lastInsertId: number | null): ActionResult {
  return { lastInsertId, rows: [], rowsAffected: 1 };
}

export function createBrowserTodoStore(options: BrowserTodoStoreOptions): BrowserTodoStore {
  const now = options.now ?? browserTimestamp;

  const requireStore = async (): Promise<LocalTodoDatabase> => {
    const db = await options.open();
    if (!db) throw new Error(storeUnavailableMessage);
    return db;
  };

  // Only rows of the active configuration can be found, so another
  // configuration's rows are neither seen nor touched.
  const findOwnTodo = async (db: LocalTodoDatabase, params: JsonRecord): Promise<LocalTodoRecord> => {
    const id = requiredId(params);
    const record = await db.todos.get(id);
    if (!record || record.configId !== options.configId()) throw new Error(`Todo ${id} not found.`);
    return record;
  };

  // Reading and writing back in one read-write transaction, so two
  // overlapping changes to a row are applied one after the other.
  const changeOwnTodo = async (params: JsonRecord, change: (record: LocalTodoRecord) => LocalTodoRecord | null): Promise<ActionResult> => {
    const db = await requireStore();
    await db.transaction('rw', db.todos, async () => {
      const record = await findOwnTodo(db, params);
      const changed = change(record);
      if (changed) await db.todos.put(changed);
      else await db.todos.delete(record.id!);
    });
    return actionResult(null);
  };

  const actions: Record<string, (params: JsonRecord) => Promise<ActionResult>> = {
    async addTodo(params) {
      const db = await requireStore();
      const stamp = now();
      const record: LocalTodoRecord = {
        configId: options.configId(),
        text: requiredText(params, 'text'),
        isDone: optionalBoolean(params, 'isDone') ?? false,
        createdAt: stamp,
        updatedAt: stamp,
      };
      const id = await db.todos.add(record);
      return actionResult(id ?? null);
    },
    updateTodoText: (params) =>
      changeOwnTodo(params, (record) => ({ ...record, text: requiredText(params, 'text'), updatedAt: now() })),
    toggleTodoDone: (params) =>
      changeOwnTodo(params, (record) => ({ ...record, isDone: optionalBoolean(params, 'isDone') ?? !record.isDone, updatedAt: now() })),
    deleteTodo: (params) => changeOwnTodo(params, () => null),
  };

  const resources: Record<string, () => Promise<JsonRecord[] | null>> = {
    'app-info': async () => [{ appName: options.configId(), companyName }],
    timehub: async () => [{ time: now() }],
    async todos() {
      const db = await options.open();
      if (!db) return null;
      const records = await db.todos.where('configId').equals(options.configId()).toArray();
      return records
        .sort((a, b) => (a.id ?? 0) - (b.id ?? 0))
        .map((record): TodoRow & JsonRecord => ({ id: record.id ?? 0, isDone: record.isDone, text: record.text }));
    },
  };

  return {
    async runBrowserTodoAction(actionId, params = {}) {
      return Object.hasOwn(actions, actionId) ? actions[actionId]!(params) : null;
    },
    async browserResource(resourceId) {
      return Object.hasOwn(resources, resourceId) ? resources[resourceId]!() : null;
    },
  };
}
