// Grid state writes: every change is computed from the store's record at the
// moment of writing, so interleaved commands never lose each other's fields.

import { isRecord } from '../../../client/base/json-record';
import type { RuntimeState } from '../state-store';
import type { GridState } from './view';

/** The grid state under `target` now (an empty record when there is none). */
export function readGrid(store: RuntimeState, target: string): GridState {
  const current = store.get()[target];
  return isRecord(current) ? current : {};
}

/** Writes the grid state computed from the current one; other keys are left alone. */
export function writeGrid(store: RuntimeState, target: string, change: (current: GridState) => GridState): void {
  store.update((record) => {
    const current = record[target];
    return { ...record, [target]: change(isRecord(current) ? current : {}) };
  });
}

// Loads of one grid may overlap (a search keystroke each in backend mode):
// each takes a number, and only the newest may write its answer.
const loadNumbers = new WeakMap<RuntimeState, Map<string, number>>();

/** A new load number for the grid; `isNewest` tells whether no later load has started since. */
export function startLoad(store: RuntimeState, target: string): { isNewest: () => boolean } {
  let numbers = loadNumbers.get(store);
  if (!numbers) loadNumbers.set(store, (numbers = new Map()));
  const mine = (numbers.get(target) ?? 0) + 1;
  numbers.set(target, mine);
  return { isNewest: () => numbers.get(target) === mine };
}
