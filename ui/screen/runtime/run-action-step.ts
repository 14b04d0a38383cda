// The run-action step: an app action run through the logged runner, its
// business errors shown in "formError", its successes followed to their routes.

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import { failureText } from '../../client/errors/failure-text';
import { findActionDefinition } from '../../client/actions/dispatch';
import { AppActionBusinessError } from '../../client/actions/outcome';
import { runAppAction } from '../../client/actions/run-app-action';
import { guarded, type ActionStatus, type ScreenAction, type ScreenActionInputs } from './action-context';
import { navigateTo, resolveActionParams, withAuthParams } from './action-values';
import { captureAuthContext } from './auth-capture';
import type { StepKind } from './step-kind';
import { FORM_ERROR_KEY, globalStoreKind } from './state-keys';
import { patchState } from './state-store';

const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value !== '';

interface Outcome {
  action: JsonRecord;
  result?: unknown;
  navigate?: string;
}

interface RunActionStep {
  step: ScreenAction;
  actionId: string;
  /** The resolved params with the authentication added. */
  params: JsonRecord;
}

async function runAction({ step, actionId, params }: RunActionStep, inputs: ScreenActionInputs): Promise<ActionStatus> {
  const definition = findActionDefinition(inputs.config, actionId) as JsonRecord | null;
  const skipOutsideHost = definition?.kind === 'runtime' && step.skipOutsideHost !== false;

  let outcome: Outcome;
  try {
    outcome = (await runAppAction(inputs.page, inputs.config, { actionId, params, skipOutsideHost })) as Outcome;
  } catch (error) {
    const message = [step.errorMessage, definition?.errorMessage, failureText(error)].find(nonEmptyText) ?? '';
    patchState(inputs.runtimeState, { [FORM_ERROR_KEY]: message });
    if (!(error instanceof AppActionBusinessError)) throw error;
    outcome = { action: definition ?? { id: actionId, kind: 'runtime', onSuccess: [] }, result: { status: 1, message } };
  }

  const result = outcome.result;
  if (isRecord(result) && result.status === 1 && typeof result.message === 'string') {
    return { status: 1, message: result.message };
  }

  const formError = inputs.runtimeState.get()[FORM_ERROR_KEY];
  if (nonEmptyText(formError)) patchState(inputs.runtimeState, { [FORM_ERROR_KEY]: '' });
  if (definition?.storeAuth === true && globalStoreKind(inputs.runtimeState, inputs.globalRuntimeState) !== 'none') {
    captureAuthContext(inputs.globalRuntimeState!, result);
  }
  if (nonEmptyText(outcome.navigate)) navigateTo(outcome.navigate);
  const onSuccess = Array.isArray(step.onSuccess) ? step.onSuccess : Array.isArray(definition?.onSuccess) ? definition.onSuccess : [];
  for (const entry of onSuccess) {
    if (isRecord(entry) && entry.kind === 'navigate' && nonEmptyText(entry.route)) navigateTo(entry.route);
  }
  return { status: 0, message: '' };
}

export const runActionStep: StepKind<RunActionStep> = {
  synchronous: false,
  describe: (step, context) => ({
    actionId: `screen:run-action:${String(step.actionId)}`,
    params: { kind: 'run-action', actionId: step.actionId, params: guarded(() => resolveActionParams(step.params, context)) },
  }),
  resolve: (step, context) => ({ step, actionId: String(step.actionId), params: withAuthParams(resolveActionParams(step.params ?? {}, context), context) }),
  run: runAction,
};
