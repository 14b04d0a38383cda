// The page's browser to-do store: one per page state, so its database
// connection lives as long as the page, and its rows belong to the
// configuration active at each call.

import type { JsonRecord } from '../base/json-record';
import type { PageState } from '../page/page-state';
import type { ActionResult } from '../runtime/host-types';
import { createBrowserTodoStore, type BrowserTodoStore } from './browser-todo-store';
import { localTodoStoreOpener } from './todo-database';

function pageTodoStore(page: PageState): BrowserTodoStore {
  return page.storage('browser-todo-store', () => createBrowserTodoStore({ configId: () => page.configId, open: localTodoStoreOpener() }));
}

/** An ActionResult, or null for an action id the browser store does not handle. */
export function runBrowserTodoAction(page: PageState, actionId: string, params: JsonRecord = {}): Promise<ActionResult | null> {
  return pageTodoStore(page).runBrowserTodoAction(actionId, params);
}

/** Rows of a built-in resource answered by the browser, or null. */
export function browserResource(page: PageState, resourceId: string): Promise<JsonRecord[] | null> {
  return pageTodoStore(page).browserResource(resourceId);
}

export { createBrowserTodoStore, type BrowserTodoStore, type TodoRow } from './browser-todo-store';
