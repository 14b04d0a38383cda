// Running an action by id: configured actions by their kind's handler, then
// the built-in client actions. Nothing is logged here; runAppAction is the
// logged entry.

import type { AppActionDefinition, AppConfig } from '../base/app-config';
import { isRecord } from '../base/json-record';
import type { PageState } from '../page/page-state';
import { runClientAction } from './client-action-handlers';
import { clientActions, isSystemActionId, type ClientActionDefinition } from './definitions';
import { appActionHandlers } from './kind-handlers';
import type { AppActionOutcome, AppActionRequest } from './outcome';

function configuredAction(config: Pick<AppConfig, 'actions'>, actionId: string): AppActionDefinition | null {
  const actions: unknown = config.actions;
  if (!Array.isArray(actions)) return null;
  return (actions.find((entry) => isRecord(entry) && entry.id === actionId) as AppActionDefinition | undefined) ?? null;
}

/** The configuration's action of that id, else the client action, else null. */
export function findActionDefinition(config: Pick<AppConfig, 'actions'>, actionId: string): AppActionDefinition | ClientActionDefinition | null {
  return configuredAction(config, actionId) ?? (Object.hasOwn(clientActions, actionId) ? clientActions[actionId]! : null);
}

export async function dispatchAppAction(page: PageState, config: AppConfig, request: AppActionRequest): Promise<AppActionOutcome> {
  const { actionId, params = {}, skipOutsideHost = false } = request;
  if (isSystemActionId(actionId)) throw new Error(`System action "${actionId}" cannot be invoked from screen JSON.`);
  const definition = configuredAction(config, actionId);
  if (definition) {
    if (skipOutsideHost && page.store !== 'host') return { action: definition };
    const kind = String(definition.kind);
    if (!Object.hasOwn(appActionHandlers, kind)) throw new Error(`Action "${actionId}" uses unregistered kind "${kind}".`);
    return appActionHandlers[kind as keyof typeof appActionHandlers](page, config, definition, params);
  }
  if (Object.hasOwn(clientActions, actionId)) return runClientAction(page, actionId, params);
  throw new Error(`Unknown action "${actionId}".`);
}
