// The steps that change state: set-state, set-slot and clear-slot. Each
// resolves to the new local record, and a new global one when it changed;
// their values are resolved against those new records as they are built, so
// a step reads what it writes.

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import { evaluateExpression } from '../language';
import { buildActionContext, guarded, type ScreenAction, type ScreenActionInputs } from './action-context';
import { resolveActionParams, resolveActionValue } from './action-values';
import type { StepKind } from './step-kind';
import { SLOTS_KEY, globalStoreKind, readSlots, writeStateKey } from './state-keys';
import type { StateRecord } from './state-store';

interface NewRecords {
  local: StateRecord;
  /** Set when the global record changed. */
  global?: StateRecord;
}

/** Copies of the stores' records, and the action context over the copies. */
function recordsToChange(inputs: ScreenActionInputs): { local: StateRecord; global: StateRecord; own: boolean; context: JsonRecord } {
  const { runtimeState, globalRuntimeState } = inputs;
  const own = globalStoreKind(runtimeState, globalRuntimeState) === 'own';
  const global: StateRecord = own ? { ...globalRuntimeState!.get() } : {};
  const local: StateRecord = { ...runtimeState.get() };
  return { local, global, own, context: buildActionContext(inputs, local, own ? global : undefined) };
}

function write(records: NewRecords, inputs: ScreenActionInputs): void {
  inputs.runtimeState.set(records.local);
  if (records.global) inputs.globalRuntimeState!.set(records.global);
}

export const setStateStep: StepKind<NewRecords> = {
  synchronous: true,
  describe: (step, context) => ({
    actionId: 'screen:set-state',
    params: { kind: 'set-state', key: step.key, value: guarded(() => evaluateExpression(step.logic, context)) },
  }),
  resolve(step, _context, inputs) {
    const { local, global, context } = recordsToChange(inputs);
    if (typeof step.key !== 'string') throw new Error('A set-state step needs a text key.');
    let value: unknown;
    try {
      value = evaluateExpression(step.logic, context);
    } catch {
      value = step.fallback ?? null;
    }
    const globalChanged = writeStateKey(step.key, value, local, global, globalStoreKind(inputs.runtimeState, inputs.globalRuntimeState));
    return globalChanged ? { local, global } : { local };
  },
  run: write,
};

export const setSlotStep: StepKind<NewRecords> = {
  synchronous: true,
  describe: (step, context) => ({
    actionId: 'screen:set-slot',
    params: {
      kind: 'set-slot',
      slot: step.slot,
      screenId: guarded(() => evaluateExpression(step.screenId, context)),
      params: guarded(() => resolveActionParams(step.params, context)),
    },
  }),
  resolve(step: ScreenAction, _context, inputs) {
    const { local, context } = recordsToChange(inputs);
    const screenId = resolveActionValue(step.screenId, context);
    if (typeof screenId !== 'string' || screenId === '') return { local };
    const assignment: JsonRecord = { screenId };
    if (isRecord(step.params)) {
      assignment.params = Object.fromEntries(Object.entries(step.params).map(([k, v]) => [k, resolveActionValue(v, context)]));
    }
    if (typeof step.showTitle === 'boolean') assignment.showTitle = step.showTitle;
    local[SLOTS_KEY] = { ...readSlots(local[SLOTS_KEY]), [String(step.slot)]: assignment };
    return { local };
  },
  run: write,
};

export const clearSlotStep: StepKind<NewRecords> = {
  synchronous: true,
  describe: (step) => ({ actionId: 'screen:clear-slot', params: { kind: 'clear-slot', slot: step.slot } }),
  resolve(step, _context, inputs) {
    const { local } = recordsToChange(inputs);
    const slots = readSlots(local[SLOTS_KEY]);
    delete slots[String(step.slot)];
    local[SLOTS_KEY] = slots;
    return { local };
  },
  run: write,
};
