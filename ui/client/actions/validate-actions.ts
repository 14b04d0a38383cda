// Load-time check of the configuration's actions section: every id present,
// unique, outside the reserved prefixes and ids, and of a known kind.

import { isRecord } from '../base/json-record';
import { appActionKinds, clientActions, isSystemActionId } from './definitions';

export function validateAppActions(config: { actions?: unknown }): void {
  const actions = Array.isArray(config.actions) ? config.actions : [];
  const taken = new Set<string>(Object.keys(clientActions));
  for (const entry of actions) {
    const id = isRecord(entry) ? entry.id : undefined;
    // A non-text id cannot be named by a screen: refuse it like a missing one.
    if (typeof id !== 'string' || id === '') throw new Error('App action must define an id.');
    if (isSystemActionId(id)) {
      throw new Error(`App action "${id}" uses the reserved system action prefix "sys:".`);
    }
    if (taken.has(id)) {
      if (Object.hasOwn(clientActions, id)) {
        throw new Error(`App action "${id}" is reserved by a registered screen client action.`);
      }
      throw new Error(`Duplicate app action "${id}".`);
    }
    taken.add(id);
    const kind = isRecord(entry) ? entry.kind : undefined;
    if (!(appActionKinds as readonly unknown[]).includes(kind)) {
      throw new Error(`Action "${id}" uses unregistered kind "${String(kind)}".`);
    }
  }
}
