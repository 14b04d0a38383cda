// Where the screen runtime writes, and what it reserves, in the state stores.

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import type { RuntimeState, StateRecord } from './state-store';

export const SLOTS_KEY = '__slots';
export const FORM_ERROR_KEY = 'formError';

export interface SlotAssignment {
  screenId: string;
  params?: JsonRecord;
  showTitle?: boolean;
}

/** The valid entries of a slot map: records with a non-empty text `screenId`, keeping only well-typed extras. */
export function readSlots(value: unknown): Record<string, SlotAssignment> {
  const slots: Record<string, SlotAssignment> = {};
  if (!isRecord(value)) return slots;
  for (const [name, entry] of Object.entries(value)) {
    if (!isRecord(entry) || typeof entry.screenId !== 'string' || entry.screenId === '') continue;
    const slot: SlotAssignment = { screenId: entry.screenId };
    if (isRecord(entry.params)) slot.params = entry.params;
    if (typeof entry.showTitle === 'boolean') slot.showTitle = entry.showTitle;
    slots[name] = slot;
  }
  return slots;
}

const GLOBAL_PREFIXES = ['global.', '$global.'];

/**
 * Writes a set-state value into copies of the two records. A "global." or
 * "$global." key goes to the global record when there is a global store of
 * its own, to the local record under the rest of the key when the global store
 * is the local store, and whole (prefix included) into the local record when
 * there is no global store. Every other key is one literal top-level key: a
 * dot in it creates no nested path. Returns whether the global record changed.
 */
export function writeStateKey(
  key: string,
  value: unknown,
  local: StateRecord,
  global: StateRecord,
  globalStore: 'own' | 'local' | 'none',
): boolean {
  const prefix = GLOBAL_PREFIXES.find((p) => key.startsWith(p));
  if (prefix === undefined || globalStore === 'none') {
    local[key] = value;
    return false;
  }
  const rest = key.slice(prefix.length);
  if (globalStore === 'local') {
    local[rest] = value;
    return false;
  }
  global[rest] = value;
  return true;
}

/** How the global store relates to the local one. */
export function globalStoreKind(local: RuntimeState, global: RuntimeState | null | undefined): 'own' | 'local' | 'none' {
  if (!global) return 'none';
  return global === local ? 'local' : 'own';
}

/** Writes one key into the stores themselves, as a set-state step writes it. */
export function writeStoredKey(key: string, value: unknown, runtimeState: RuntimeState, globalRuntimeState: RuntimeState | null | undefined): void {
  const kind = globalStoreKind(runtimeState, globalRuntimeState);
  const local: StateRecord = { ...runtimeState.get() };
  const global: StateRecord = kind === 'own' ? { ...globalRuntimeState!.get() } : {};
  if (writeStateKey(key, value, local, global, kind)) globalRuntimeState!.set(global);
  else runtimeState.set(local);
}
