// The page's browser to-do store: one per page state, so its database
// connection lives as long as the page, and its rows belong to the
// configuration active at each call.

import type { JsonRecord } from '../base/json-record';
import { pageState } from '../page/page-state';
import type { ActionResult } from '../runtime/host-types';
import { createBrowserTodoStore, type BrowserTodoStore } from './browser-todo-store';
import { localTodoStoreOpener } from './todo-database';

function pageTodoStore(): BrowserTodoStore {
  const state = pageState();
  return state.storage('browser-todo-store', () => createBrowserTodoStore({ configId: () => state.configId, open: localTodoStoreOpener() }));
}

/** An ActionResult, or null for an action id the browser store does not handle. */
export function runBrowserTodoAction(actionId: string, params: JsonRecord = {}): Promise<ActionResult | null> {
  return pageTodoStore().runBrowserTodoAction(actionId, params);
}

/** Rows of a built-in resource answered by the browser, or null. */
export function browserResource(resourceId: string): Promise<JsonRecord[] | null> {
  return pageTodoStore().browserResource(resourceId);
}

export { createBrowserTodoStore, type BrowserTodoStore, type TodoRow } from './browser-todo-store';
