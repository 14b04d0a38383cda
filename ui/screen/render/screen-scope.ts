// A rendered screen's stores and scope: which store is local and which is
// global, the defaults a given store receives, the params its layout is
// rendered with and the data its effects see.

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import { screenDataOf, createRuntimeState, type RuntimeState } from '../runtime';
import type { ShellValues } from './shell-values';

export interface ScreenStores {
  state: RuntimeState;
  global: RuntimeState | undefined;
}

/**
 * The given store, else a new one seeded from `global`, `$global` or `state`;
 * the given global store, else this screen's own store when it declares a
 * global record (it then owns the global state), else none.
 */
export function screenStores(screen: JsonRecord, runtimeState?: RuntimeState | null, globalRuntimeState?: RuntimeState | null): ScreenStores {
  const seed = screen.global ?? screen.$global ?? screen.state;
  const state = runtimeState ?? createRuntimeState(isRecord(seed) ? { ...seed } : {});
  const global = globalRuntimeState ?? (isRecord(screen.global) || isRecord(screen.$global) ? state : undefined);
  return { state, global };
}

/** Adds the screen's `state` keys that the store's record lacks; writes only when one was added. */
export function addStateDefaults(store: RuntimeState, defaults: unknown): void {
  if (!isRecord(defaults)) return;
  const current = store.get();
  const missing = Object.keys(defaults).filter((key) => !Object.hasOwn(current, key));
  if (missing.length === 0) return;
  const next = { ...current };
  for (const key of missing) next[key] = defaults[key];
  store.set(next);
}

export interface ScreenParamsParts {
  screen: JsonRecord;
  params: JsonRecord;
  global: JsonRecord | undefined;
  shell: ShellValues;
}

/** The record the screen's layout is rendered with; later keys win. */
export function screenParams({ screen, params, global, shell }: ScreenParamsParts): JsonRecord {
  const out: JsonRecord = { ...screenDataOf(screen), ...params };
  if (global !== undefined) {
    out.global = global;
    out.$global = global;
  }
  out.shell = shell;
  const own = isRecord(screen.conditions) ? screen.conditions : {};
  const given = isRecord(params.conditions) ? params.conditions : {};
  out.conditions = { ...own, ...given };
  return out;
}

/** The data scope of a screen's effects. */
export function effectScope(params: JsonRecord, local: JsonRecord, global: JsonRecord | undefined): JsonRecord {
  const out: JsonRecord = { ...params, ...local, params, $params: params, state: local, $state: local };
  if (global !== undefined) {
    out.global = global;
    out.$global = global;
  }
  return out;
}

/** The effects a screen declares: `effects`, else `watch`. */
export function screenEffects(screen: JsonRecord): unknown {
  return screen.effects ?? screen.watch;
}
