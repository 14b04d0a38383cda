// The silent entry used by the to-do widget: configured actions only, no
// logging, and the bare result. Without a host, "runtime" actions are
// answered by the browser's own to-do store.

import type { AppConfig } from '../base/app-config';
import type { JsonRecord } from '../base/json-record';
import type { PageState, PageStore } from '../page/page-state';
import { runHostAction } from '../runtime/host';
import { runHttpAction } from '../services/http-action';
import { runBrowserTodoAction } from '../todo-store';
import { findActionDefinition } from './dispatch';

// Who answers "runtime" actions: the host, or the browser's own to-do store.
const runtimeActionRunners: Readonly<Record<PageStore, (page: PageState, actionId: string, params: JsonRecord) => Promise<unknown>>> = {
  host: runHostAction,
  browser: runBrowserTodoAction,
};

export async function runConfigAction(page: PageState, config: AppConfig, request: { actionId: string; params?: JsonRecord }): Promise<unknown> {
  const params = request.params ?? {};
  const definition = findActionDefinition(config, request.actionId);
  if (!definition || definition.kind === 'client') return null;
  if (definition.kind === 'http') return runHttpAction(page, config, definition, params);
  if (definition.kind !== 'runtime') return null;
  return runtimeActionRunners[page.store](page, definition.id, params);
}
