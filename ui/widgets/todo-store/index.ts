// The page's one browser to-do store: its database promise lives as long as
// the page, and its rows belong to the configuration active at each call.

import { currentConfigId } from '../../client/config-id/config-id';
import { createBrowserTodoStore } from './browser-todo-store';
import { localTodoStoreOpener } from './todo-database';

const pageTodoStore = createBrowserTodoStore({ configId: currentConfigId, open: localTodoStoreOpener() });

export const runBrowserTodoAction = pageTodoStore.runBrowserTodoAction;
export const browserResource = pageTodoStore.browserResource;
export { createBrowserTodoStore, type BrowserTodoStore, type TodoRow } from './browser-todo-store';
