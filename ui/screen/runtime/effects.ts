// Screen effects: actions that run when a watched value changes, on an
// interval, or when a host event arrives. One runtime per rendered screen keeps
// the timers, subscriptions and last seen values, keyed by the effect's index,
// and every update brings them in line with the declarations.

import type { AppConfig } from '../../client/base/app-config';
import { isRecord, type JsonRecord } from '../../client/base/json-record';
import { consolePrefix } from '../../client/base/page-names';
import type { PageState } from '../../client/page/page-state';
import { newCorrelationId } from '../../client/logging/correlation';
import { logActionEvent } from '../../client/logging/log';
import { listenHostEvent } from '../../client/logging/host-events';
import { evaluateCondition, evaluateExpression, isExpressionString, resolveValue } from '../language';
import { logActionFailure, runScreenActions } from './screen-actions';
import type { RuntimeState } from './state-store';

type Timer = ReturnType<typeof setTimeout>;

export interface EffectRuntime {
  lastValues: Map<number, string>;
  debounceTimers: Map<number, Timer>;
  intervalTimers: Map<number, ReturnType<typeof setInterval>>;
  intervalKeys: Map<number, string>;
  intervalHandlers: Map<number, () => void>;
  eventKeys: Map<number, string>;
  eventHandlers: Map<number, (payload: unknown) => void>;
  eventUnsubscribers: Map<number, () => void>;
}

export function createEffectRuntime(): EffectRuntime {
  return {
    lastValues: new Map(),
    debounceTimers: new Map(),
    intervalTimers: new Map(),
    intervalKeys: new Map(),
    intervalHandlers: new Map(),
    eventKeys: new Map(),
    eventHandlers: new Map(),
    eventUnsubscribers: new Map(),
  };
}

export interface ApplyEffectsInput {
  effects: unknown;
  page: PageState;
  config: AppConfig;
  effectRuntime: EffectRuntime;
  runtimeState: RuntimeState;
  globalRuntimeState?: RuntimeState | null;
  params?: JsonRecord;
  data: JsonRecord;
}

/** The comparison text of a watched value. */
export function serializeEffectValue(value: unknown): string {
  if (value === undefined) return 'undefined';
  try {
    const text = JSON.stringify(value);
    return text === undefined ? String(value) : text;
  } catch {
    return String(value);
  }
}

/** Plain JSON of a host event's payload: functions and other non-JSON values become null. */
export function toPlainJsonValue(value: unknown): unknown {
  if (value === null || typeof value === 'string' || typeof value === 'boolean') return value;
  if (typeof value === 'number') return value;
  if (Array.isArray(value)) return value.map(toPlainJsonValue);
  if (isRecord(value)) return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, toPlainJsonValue(v)]));
  return null;
}

function clearDebounce(runtime: EffectRuntime, index: number): void {
  const timer = runtime.debounceTimers.get(index);
  if (timer !== undefined) clearTimeout(timer);
  runtime.debounceTimers.delete(index);
}

function stopInterval(runtime: EffectRuntime, index: number): void {
  const timer = runtime.intervalTimers.get(index);
  if (timer !== undefined) clearInterval(timer);
  runtime.intervalTimers.delete(index);
  runtime.intervalKeys.delete(index);
  runtime.intervalHandlers.delete(index);
}

function endSubscription(runtime: EffectRuntime, index: number): void {
  runtime.eventUnsubscribers.get(index)?.();
  runtime.eventUnsubscribers.delete(index);
  runtime.eventKeys.delete(index);
  runtime.eventHandlers.delete(index);
}

function clearIndex(runtime: EffectRuntime, index: number): void {
  clearDebounce(runtime, index);
  runtime.lastValues.delete(index);
  stopInterval(runtime, index);
  endSubscription(runtime, index);
}

/** Runs an effect's actions between its start and completion (or failure) entries. */
async function runEffectActions(input: ApplyEffectsInput, actions: unknown[], actionId: string, params: JsonRecord, context: JsonRecord): Promise<void> {
  const start = Date.now();
  const correlationId = newCorrelationId(input.page, actionId);
  await logActionEvent(input.page, actionId, 'ActionStarted', { correlationId, params });
  try {
    await runScreenActions(actions, {
      page: input.page,
      config: input.config,
      runtimeState: input.runtimeState,
      globalRuntimeState: input.globalRuntimeState,
      params: input.params ?? {},
      context,
    });
  } catch (error) {
    await logActionFailure(input.page, actionId, correlationId, start, params, error);
    throw error;
  }
  await logActionEvent(input.page, actionId, 'ActionCompleted', {
    correlationId,
    durationMs: Date.now() - start,
    result: { status: 0, message: '', actionCount: actions.length },
  });
}

/** Failures of a run are logged by the run and printed here; they never stop a timer or subscription. */
function runAndReport(run: Promise<void>): void {
  run.catch((error: unknown) => console.error(`${consolePrefix} effect failed:`, error));
}

function isEnabled(effect: JsonRecord, data: JsonRecord): boolean {
  if (effect.when === undefined && effect.enabled === undefined) return true;
  return evaluateCondition(effect.when !== undefined ? effect.when : effect.enabled, data);
}

function applyChangeEffect(input: ApplyEffectsInput, effect: JsonRecord, actions: unknown[], index: number): void {
  const { effectRuntime: runtime, data } = input;
  const source = effect.source;
  let value: unknown;
  try {
    value = typeof source === 'string' && !isExpressionString(source) ? resolveValue({ ref: source }, data) : evaluateExpression(source, data);
  } catch {
    value = undefined;
  }
  const text = serializeEffectValue(value);
  const seen = runtime.lastValues.get(index);
  runtime.lastValues.set(index, text);
  if (seen === undefined) {
    if (effect.immediate === true) triggerEffect(input, effect, actions, index, 'immediate');
  } else if (seen !== text) {
    triggerEffect(input, effect, actions, index, 'change');
  }
}

function triggerEffect(input: ApplyEffectsInput, effect: JsonRecord, actions: unknown[], index: number, trigger: string): void {
  const runtime = input.effectRuntime;
  clearDebounce(runtime, index);
  const debounceMs = typeof effect.debounceMs === 'number' ? effect.debounceMs : 0;
  const context = input.data;
  const run = () =>
    runAndReport(
      runEffectActions(input, actions, 'screen:effect:change', { index, trigger, source: effect.source, debounceMs, actionCount: actions.length }, context),
    );
  if (!(debounceMs > 0)) return run();
  runtime.debounceTimers.set(
    index,
    setTimeout(() => {
      runtime.debounceTimers.delete(index);
      run();
    }, debounceMs),
  );
}

/** The period of an interval: a finite number truncated and raised to at least 100 ms, else 100. */
export function intervalPeriod(everyMs: unknown): number {
  return typeof everyMs === 'number' && Number.isFinite(everyMs) ? Math.max(100, Math.trunc(everyMs)) : 100;
}

function applyIntervalEffect(input: ApplyEffectsInput, effect: JsonRecord, actions: unknown[], index: number): void {
  const runtime = input.effectRuntime;
  const enabled = isEnabled(effect, input.data);
  const context = input.data;
  runtime.intervalHandlers.set(index, () =>
    runAndReport(runEffectActions(input, actions, 'screen:effect:interval', { index, everyMs: effect.everyMs, actionCount: actions.length }, context)),
  );
  if (!enabled) return stopInterval(runtime, index);
  const period = intervalPeriod(effect.everyMs);
  const key = `interval:${period}`;
  if (runtime.intervalTimers.has(index) && runtime.intervalKeys.get(index) === key) return;
  const timer = runtime.intervalTimers.get(index);
  if (timer !== undefined) clearInterval(timer);
  runtime.intervalKeys.set(index, key);
  runtime.intervalTimers.set(index, setInterval(() => runtime.intervalHandlers.get(index)?.(), period));
}

function applyEventEffect(input: ApplyEffectsInput, effect: JsonRecord, actions: unknown[], index: number): void {
  const runtime = input.effectRuntime;
  if (!isEnabled(effect, input.data)) return endSubscription(runtime, index);
  const event = String(effect.event);
  const key = `event:${event}`;
  const data = input.data;
  const handler = (raw: unknown) => {
    const payload = toPlainJsonValue(raw);
    const context = { ...data, event: { name: event, payload }, payload };
    runAndReport(runEffectActions(input, actions, 'screen:effect:event', { index, event, payload, actionCount: actions.length }, context));
  };
  if (runtime.eventKeys.get(index) === key) {
    runtime.eventHandlers.set(index, handler);
    return;
  }
  endSubscription(runtime, index);
  runtime.eventKeys.set(index, key);
  runtime.eventHandlers.set(index, handler);
  runtime.eventUnsubscribers.set(
    index,
    listenHostEvent(input.page, event, (payload) => runtime.eventHandlers.get(index)?.(payload)),
  );
}

const warned = new WeakSet<object>();

function warnOnce(effect: unknown, index: number): void {
  if (isRecord(effect)) {
    if (warned.has(effect)) return;
    warned.add(effect);
  }
  console.warn(`${consolePrefix} effect ${index} has no actions list and is skipped.`);
}

/** Brings the runtime in line with the effect list and the current values. Never throws. */
export function applyEffects(input: ApplyEffectsInput): void {
  const runtime = input.effectRuntime;
  const effects = Array.isArray(input.effects) ? input.effects : [];
  const active = new Set<number>();
  effects.forEach((effect: unknown, index) => {
    if (!isRecord(effect) || !Array.isArray(effect.actions)) {
      // Without actions there is nothing to run; an earlier effect at this index is cleared.
      warnOnce(effect, index);
      return;
    }
    active.add(index);
    try {
      if (effect.on === 'interval') applyIntervalEffect(input, effect, effect.actions, index);
      else if (effect.on === 'event') applyEventEffect(input, effect, effect.actions, index);
      else applyChangeEffect(input, effect, effect.actions, index);
    } catch (error) {
      console.error(`${consolePrefix} effect ${index} could not be applied:`, error);
    }
  });
  const known = [runtime.lastValues, runtime.debounceTimers, runtime.intervalTimers, runtime.intervalHandlers, runtime.eventUnsubscribers, runtime.eventHandlers];
  for (const map of known) {
    for (const index of [...map.keys()]) if (!active.has(index)) clearIndex(runtime, index);
  }
}

/** Stops every timer and subscription of the runtime. */
export function disposeEffectRuntime(runtime: EffectRuntime): void {
  for (const timer of runtime.debounceTimers.values()) clearTimeout(timer);
  for (const timer of runtime.intervalTimers.values()) clearInterval(timer);
  runtime.debounceTimers.clear();
  runtime.intervalTimers.clear();
  runtime.intervalKeys.clear();
  runtime.intervalHandlers.clear();
  for (const unsubscribe of runtime.eventUnsubscribers.values()) unsubscribe();
  runtime.eventUnsubscribers.clear();
  runtime.eventKeys.clear();
  runtime.eventHandlers.clear();
  runtime.lastValues.clear();
}
