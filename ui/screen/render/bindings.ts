// Bindings of an included screen: how a screen node's `bindings` are read,
// and how a bound child store is kept in step with its parent's stores. The
// sync is plain store code: writes are compared by same-value, and a copy in
// one direction is never echoed back by the other.

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import { lookupPath, parseStateTarget, type EvaluationContext } from '../language';
import type { RuntimeState } from '../runtime';
import { resolveNodeValue } from './node-values';

export type BindingMode = 'input' | 'output' | 'inputOutput';

export interface ResolvedBinding {
  childKey: string;
  mode: BindingMode;
  target: 'local' | 'global';
  targetKey: string;
  initialValue: unknown;
  hasInitialValue: boolean;
}

const bindingKeys = ['mode', 'source', 'value', 'state', 'fallback'];

function isBindingObject(value: unknown): value is JsonRecord {
  return isRecord(value) && bindingKeys.some((key) => Object.hasOwn(value, key));
}

function resolved(childKey: string, mode: BindingMode, target: 'local' | 'global', targetKey: string, initialValue: unknown): ResolvedBinding {
  return { childKey, mode, target, targetKey, initialValue, hasInitialValue: initialValue !== undefined };
}

/** The bindings of a screen node, in the record's order; write-back bindings without a state target are dropped. */
export function parseScreenBindings(
  bindings: unknown,
  context: EvaluationContext,
  report: (message: string) => void = (message) => console.error(message),
): ResolvedBinding[] {
  if (!isRecord(bindings)) return [];
  const out: ResolvedBinding[] = [];
  for (const childKey of Object.keys(bindings)) {
    const binding = bindings[childKey];
    if (!isBindingObject(binding)) {
      out.push(resolved(childKey, 'input', 'local', childKey, resolveNodeValue(binding, context)));
      continue;
    }
    const mode: BindingMode = binding.mode === 'output' || binding.mode === 'inputOutput' ? binding.mode : 'input';
    const stateText = typeof binding.state === 'string' ? binding.state : '';
    const source = Object.hasOwn(binding, 'source') ? binding.source : binding.value;
    let initialValue: unknown;
    if (source !== undefined) initialValue = resolveNodeValue(source, context);
    else if (stateText !== '') initialValue = lookupPath(context, stateText);
    else initialValue = binding.fallback;
    if (mode !== 'input' && stateText === '') {
      report(`Screen binding "${childKey}" needs a "state" target for ${mode}.`);
      continue;
    }
    const target = stateText !== '' ? parseStateTarget(stateText) : { target: 'local' as const, key: childKey };
    out.push(resolved(childKey, mode, target.target, target.key, initialValue));
  }
  return out;
}

/** Whether the included screen must write back into its parent. */
export function needsBoundRenderer(bindings: readonly ResolvedBinding[]): boolean {
  return bindings.some((binding) => binding.mode !== 'input');
}

/** The child's params from the bindings: every binding but "output" that has an initial value. */
export function bindingParams(bindings: readonly ResolvedBinding[]): JsonRecord {
  const out: JsonRecord = {};
  for (const binding of bindings) if (binding.mode !== 'output' && binding.hasInitialValue) out[binding.childKey] = binding.initialValue;
  return out;
}

const ownEntry = (record: JsonRecord, key: string): unknown => (Object.hasOwn(record, key) ? record[key] : undefined);

/** Writes the entries whose values differ (same-value) as one new record; leaves the store alone otherwise. */
export function mergeChanged(store: RuntimeState, entries: JsonRecord): void {
  const current = store.get();
  const changed = Object.keys(entries).filter((key) => !Object.is(ownEntry(current, key), entries[key]));
  if (changed.length === 0) return;
  const next = { ...current };
  for (const key of changed) next[key] = entries[key];
  store.set(next);
}

export interface BindingSyncInput {
  child: RuntimeState;
  parent: RuntimeState;
  global?: RuntimeState | null;
  bindings: readonly ResolvedBinding[];
}

/** Starts keeping the child store and its parents in step; answers the function that stops it. */
export function syncBindings({ child, parent, global, bindings }: BindingSyncInput): () => void {
  const targetStore = (binding: ResolvedBinding): RuntimeState => (binding.target === 'global' ? (global ?? parent) : parent);
  let copyingUp = false;
  let copyingDown = false;
  const releases: (() => void)[] = [];

  const seed: JsonRecord = {};
  for (const binding of bindings) if (binding.mode === 'inputOutput' && binding.hasInitialValue) seed[binding.childKey] = binding.initialValue;
  mergeChanged(child, seed);

  const writers = bindings.filter((binding) => binding.mode !== 'input');
  releases.push(
    child.subscribe((record) => {
      if (copyingDown) return;
      for (const binding of writers) {
        if (!Object.hasOwn(record, binding.childKey)) continue;
        const store = targetStore(binding);
        const value = record[binding.childKey];
        const current = store.get();
        if (Object.is(ownEntry(current, binding.targetKey), value)) continue;
        copyingUp = true;
        try {
          store.set({ ...store.get(), [binding.targetKey]: value });
        } finally {
          copyingUp = false;
        }
      }
    }),
  );

  for (const binding of bindings) {
    if (binding.mode !== 'inputOutput') continue;
    releases.push(
      targetStore(binding).subscribe((record) => {
        if (copyingUp || !Object.hasOwn(record, binding.targetKey)) return;
        copyingDown = true;
        try {
          mergeChanged(child, { [binding.childKey]: record[binding.targetKey] });
        } finally {
          copyingDown = false;
        }
      }),
    );
  }

  return () => {
    for (const release of releases.splice(0)) release();
  };
}

/** Whether two binding lists say the same (same-value initial values), so a re-read need not set up again. */
export function sameBindings(a: readonly ResolvedBinding[], b: readonly ResolvedBinding[]): boolean {
  return (
    a.length === b.length &&
    a.every((x, i) => {
      const y = b[i]!;
      return x.childKey === y.childKey && x.mode === y.mode && x.target === y.target && x.targetKey === y.targetKey && Object.is(x.initialValue, y.initialValue);
    })
  );
}
