// Runs the screen actions of an event, an effect or a widget command: one
// step after the other, each with its optional condition, each logged as a
// "screen:" pseudo-action. Everything a step changes lives in the state
// stores, the browser history and the log; the engine keeps nothing.

import type { AppConfig } from '../../client/base/app-config';
import { isRecord, type JsonRecord } from '../../client/base/json-record';
import { failureText } from '../../client/errors/failure-text';
import { newCorrelationId } from '../../client/logging/correlation';
import { logActionEvent } from '../../client/logging/log';
import { buildEvaluationContext, evaluateCondition, evaluateExpression } from '../language';
import { navigateTo, resolveActionParams, resolveActionValue, withAuthParams } from './action-values';
import { describeGridStep, runGridStep } from './grid-step';
import { loadRecord } from './load-record';
import { runActionStep } from './run-action-step';
import { FORM_ERROR_KEY, SLOTS_KEY, globalStoreKind, readSlots, writeStateKey } from './state-keys';
import type { RuntimeState, StateRecord } from './state-store';

export type ScreenAction = JsonRecord;

export interface ActionStatus {
  status: 0 | 1;
  message: string;
}

export interface ScreenActionInputs {
  config: AppConfig;
  runtimeState: RuntimeState;
  globalRuntimeState?: RuntimeState | null;
  params?: JsonRecord;
  context?: JsonRecord;
}

const SYNCHRONOUS_KINDS = new Set(['set-state', 'set-slot', 'clear-slot', 'navigate']);

/** The kind of a step; a missing or unlisted kind sets state. */
export function screenActionKind(step: ScreenAction): string {
  const kind = step.kind;
  const listed = ['set-state', 'set-slot', 'clear-slot', 'navigate', 'run-action', 'load-record', 'data-grid'];
  return typeof kind === 'string' && listed.includes(kind) ? kind : 'set-state';
}

/** The action context, built from the stores' records as they are now. */
export function buildActionContext(inputs: ScreenActionInputs, local?: StateRecord, global?: StateRecord): JsonRecord {
  const localRecord = local ?? inputs.runtimeState.get();
  const kind = globalStoreKind(inputs.runtimeState, inputs.globalRuntimeState);
  const globalRecord = kind === 'none' ? {} : kind === 'local' ? localRecord : (global ?? inputs.globalRuntimeState!.get());
  return buildEvaluationContext({ params: inputs.params ?? {}, action: inputs.context ?? {}, state: localRecord, global: globalRecord });
}

/** A value resolved for the log only: a failure is logged, not raised. */
export function guarded(resolve: () => unknown): unknown {
  try {
    return resolve();
  } catch (error) {
    return { value: '#ERROR', error: failureText(error) };
  }
}

/** The pseudo-action id and the logged parameters of a step. */
export function describeScreenAction(step: ScreenAction, context: JsonRecord): { actionId: string; params: JsonRecord } {
  const kind = screenActionKind(step);
  switch (kind) {
    case 'data-grid':
      return describeGridStep(step, context);
    case 'load-record':
      return {
        actionId: 'screen:load-record',
        params: { kind, source: step.source, target: step.target, params: guarded(() => resolveActionParams(step.params, context)) },
      };
    case 'run-action':
      return {
        actionId: `screen:run-action:${String(step.actionId)}`,
        params: { kind, actionId: step.actionId, params: guarded(() => resolveActionParams(step.params, context)) },
      };
    case 'navigate':
      return { actionId: 'screen:navigate', params: { kind, route: guarded(() => evaluateExpression(step.route, context)) } };
    case 'set-slot':
      return {
        actionId: 'screen:set-slot',
        params: {
          kind,
          slot: step.slot,
          screenId: guarded(() => evaluateExpression(step.screenId, context)),
          params: guarded(() => resolveActionParams(step.params, context)),
        },
      };
    case 'clear-slot':
      return { actionId: 'screen:clear-slot', params: { kind, slot: step.slot } };
    default:
      return { actionId: 'screen:set-state', params: { kind: 'set-state', key: step.key, value: guarded(() => evaluateExpression(step.logic, context)) } };
  }
}

/** set-state, set-slot and clear-slot: one new local record, and a new global one when it changed. */
function applyStateAction(step: ScreenAction, kind: string, inputs: ScreenActionInputs): void {
  const { runtimeState, globalRuntimeState } = inputs;
  const storeKind = globalStoreKind(runtimeState, globalRuntimeState);
  const global: StateRecord = storeKind === 'own' ? { ...globalRuntimeState!.get() } : {};
  const local: StateRecord = { ...runtimeState.get() };
  const context = buildActionContext(inputs, local, storeKind === 'own' ? global : undefined);
  let globalChanged = false;

  if (kind === 'set-slot') {
    const screenId = resolveActionValue(step.screenId, context);
    if (typeof screenId !== 'string' || screenId === '') return runtimeState.set(local);
    const assignment: JsonRecord = { screenId };
    if (isRecord(step.params)) {
      assignment.params = Object.fromEntries(Object.entries(step.params).map(([k, v]) => [k, resolveActionValue(v, context)]));
    }
    if (typeof step.showTitle === 'boolean') assignment.showTitle = step.showTitle;
    local[SLOTS_KEY] = { ...readSlots(local[SLOTS_KEY]), [String(step.slot)]: assignment };
  } else if (kind === 'clear-slot') {
    const slots = readSlots(local[SLOTS_KEY]);
    delete slots[String(step.slot)];
    local[SLOTS_KEY] = slots;
  } else {
    if (typeof step.key !== 'string') throw new Error('A set-state step needs a text key.');
    let value: unknown;
    try {
      value = evaluateExpression(step.logic, context);
    } catch {
      value = step.fallback ?? null;
    }
    globalChanged = writeStateKey(step.key, value, local, global, storeKind);
  }

  runtimeState.set(local);
  if (globalChanged) globalRuntimeState!.set(global);
}

function runNavigateStep(step: ScreenAction, context: JsonRecord): void {
  const route = resolveActionValue(step.route, context);
  if (typeof route === 'string' && route !== '') navigateTo(route);
}

async function runAsynchronousStep(step: ScreenAction, kind: string, inputs: ScreenActionInputs, context: JsonRecord): Promise<ActionStatus> {
  if (kind === 'run-action') return runActionStep(step, inputs, context);
  if (kind === 'load-record') await loadRecord(step, inputs, context);
  else await runGridStep(step, inputs, context);
  return { status: 0, message: '' };
}

/** The "ActionFailed" entry of a screen step or an effect run, at level Error. */
export async function logActionFailure(actionId: string, correlationId: string, start: number, params: unknown, error: unknown): Promise<void> {
  const message = failureText(error);
  await logActionEvent(actionId, 'ActionFailed', {
    level: 'Error',
    correlationId,
    durationMs: Date.now() - start,
    params,
    result: { status: 1, message },
    error: message,
  });
}

/** Runs one step with its condition and its log entries; a failure is logged and passed on. */
export async function runScreenAction(step: ScreenAction, inputs: ScreenActionInputs): Promise<void> {
  const start = Date.now();
  const context = buildActionContext(inputs);
  const when = step.when;
  const falseLike = when === undefined || when === false || when === null || when === 0 || when === '';
  if (!falseLike && !evaluateCondition(when, context)) return;

  const kind = screenActionKind(step);
  const { actionId, params } = describeScreenAction(step, context);
  const correlationId = newCorrelationId(actionId);
  try {
    if (SYNCHRONOUS_KINDS.has(kind)) {
      if (kind === 'navigate') runNavigateStep(step, context);
      else applyStateAction(step, kind, inputs);
      await logActionEvent(actionId, 'ActionStarted', { correlationId, params });
      await logActionEvent(actionId, 'ActionCompleted', { correlationId, durationMs: Date.now() - start, result: { status: 0, message: '' } });
      return;
    }
    await logActionEvent(actionId, 'ActionStarted', { correlationId, params });
    const status = await runAsynchronousStep(step, kind, inputs, context);
    await logActionEvent(actionId, 'ActionCompleted', { correlationId, durationMs: Date.now() - start, result: status });
  } catch (error) {
    await logActionFailure(actionId, correlationId, start, params, error);
    throw error;
  }
}

/** Runs the steps one after the other; the first failure ends the list and reaches the caller. */
export async function runScreenActions(actions: readonly ScreenAction[] | unknown, inputs: ScreenActionInputs): Promise<void> {
  if (!Array.isArray(actions)) return;
  for (const step of actions) {
    if (isRecord(step)) await runScreenAction(step, inputs);
  }
}


