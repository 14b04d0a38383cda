// What an action id may name: a configured app action of one of the five
// kinds, or a built-in client action. Ids with the "sys:" prefix belong to
// the page's own log entries and can never be run from a screen.

import type { AppActionKind } from '../config/app-config';
import { isRecord } from '../config/json-record';

export const appActionKinds: readonly AppActionKind[] = [
  'runtime',
  'http',
  'navigate',
  'local-state',
  'exit',
];

export interface ClientActionDefinition {
  id: string;
  kind: 'client';
  description: string;
  successMessage: string;
  errorMessage: string;
  onSuccess: readonly unknown[];
  events: readonly string[];
}

const resetCacheAction: ClientActionDefinition = Object.freeze({
  id: 'screen:reset_cache',
  kind: 'client',
  description: 'Reset screen, asset, icon, render tree and runtime resource caches.',
  successMessage: 'Screen cache reset.',
  errorMessage: 'Could not reset screen cache.',
  onSuccess: Object.freeze([]),
  events: Object.freeze(['screen:cache_reset']),
});

/** Built-in actions by id; read with Object.hasOwn only. */
export const clientActions: Readonly<Record<string, ClientActionDefinition>> = Object.freeze({
  [resetCacheAction.id]: resetCacheAction,
});

export const systemActionPrefix = 'sys:';

export function isSystemActionId(id: string): boolean {
  return id.startsWith(systemActionPrefix);
}

/** Whether a screen may name this action id. */
export function isKnownActionId(config: { actions?: unknown }, id: string): boolean {
  if (isSystemActionId(id)) return false;
  if (Object.hasOwn(clientActions, id)) return true;
  const actions = config.actions;
  return Array.isArray(actions) && actions.some((entry) => isRecord(entry) && entry.id === id);
}
