// What an action id may name: a configured app action of one of the five
// kinds, or a built-in client action. Ids with the "sys:" prefix belong to
// the page's own log entries and can never be run from a screen.

import type { AppActionKind } from '../base/app-config';
import { isRecord } from '../base/json-record';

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

/** The ids of the configured app actions, gathered once for many lookups. */
export function configuredActionIds(config: { actions?: unknown }): ReadonlySet<unknown> {
  const actions = config.actions;
  const ids = new Set<unknown>();
  if (Array.isArray(actions)) for (const entry of actions) if (isRecord(entry)) ids.add(entry.id);
  return ids;
}

/** Whether a screen may name this action id; `configured` saves rebuilding the id set per call. */
export function isKnownActionId(
  config: { actions?: unknown },
  id: string,
  configured: ReadonlySet<unknown> = configuredActionIds(config),
): boolean {
  if (isSystemActionId(id)) return false;
  if (Object.hasOwn(clientActions, id)) return true;
  return configured.has(id);
}
