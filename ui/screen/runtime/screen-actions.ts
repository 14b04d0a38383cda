// Runs the screen actions of an event, an effect or a widget command: one
// step after the other, each with its optional condition, each logged as a
// "screen:" pseudo-action. What a step does is its kind's (step-kinds.ts);
// everything a step changes lives in the state stores, the browser history
// and the log; the engine keeps nothing.

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import { failureText } from '../../client/errors/failure-text';
import type { PageState } from '../../client/page/page-state';
import { newCorrelationId } from '../../client/logging/correlation';
import { logActionEvent } from '../../client/logging/log';
import { evaluateCondition } from '../language';
import { buildActionContext, type ActionStatus, type ScreenAction, type ScreenActionInputs } from './action-context';
import { stepKindOf } from './step-kinds';
import type { StepDescription } from './step-kind';

export { buildActionContext, type ActionStatus, type ScreenAction, type ScreenActionInputs } from './action-context';
export { screenActionKind } from './step-kinds';

/** The pseudo-action id and the logged parameters of a step. */
export function describeScreenAction(step: ScreenAction, context: JsonRecord): StepDescription {
  return stepKindOf(step).describe(step, context);
}

/** The "ActionFailed" entry of a screen step or an effect run, at level Error. */
export async function logActionFailure(page: PageState, actionId: string, correlationId: string, start: number, params: unknown, error: unknown): Promise<void> {
  const message = failureText(error);
  await logActionEvent(page, actionId, 'ActionFailed', {
    level: 'Error',
    correlationId,
    durationMs: Date.now() - start,
    params,
    result: { status: 1, message },
    error: message,
  });
}

const done: ActionStatus = { status: 0, message: '' };

/** Runs one step with its condition and its log entries; a failure is logged and passed on. */
export async function runScreenAction(step: ScreenAction, inputs: ScreenActionInputs): Promise<void> {
  const start = Date.now();
  const context = buildActionContext(inputs);
  const when = step.when;
  const falseLike = when === undefined || when === false || when === null || when === 0 || when === '';
  if (!falseLike && !evaluateCondition(when, context)) return;

  const kind = stepKindOf(step);
  const { actionId, params } = kind.describe(step, context);
  const correlationId = newCorrelationId(inputs.page, actionId);
  const logStarted = () => logActionEvent(inputs.page, actionId, 'ActionStarted', { correlationId, params });
  try {
    let status: ActionStatus = done;
    if (kind.synchronous) {
      // The change is made before anything is awaited, so what runs next sees it.
      kind.run(kind.resolve(step, context, inputs), inputs);
      await logStarted();
    } else {
      await logStarted();
      status = (await kind.run(kind.resolve(step, context, inputs), inputs)) ?? done;
    }
    await logActionEvent(inputs.page, actionId, 'ActionCompleted', { correlationId, durationMs: Date.now() - start, result: status });
  } catch (error) {
    await logActionFailure(inputs.page, actionId, correlationId, start, params, error);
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
