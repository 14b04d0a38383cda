// The logged entry of the app-action runner: every run is a pseudo-transaction
// ("ActionStarted", then "ActionCompleted" or "ActionFailed") under one
// correlation id. A failure of an action with an `errorMessage` is a business
// outcome: logged as completed with status 1, thrown as AppActionBusinessError.

import type { AppConfig } from '../base/app-config';
import { isRecord, type JsonRecord } from '../base/json-record';
import { failureText } from '../errors/failure-text';
import { newCorrelationId } from '../logging/correlation';
import { clockMs, logActionEvent } from '../logging/log';
import type { PageState } from '../page/page-state';
import { dispatchAppAction, findActionDefinition } from './dispatch';
import { actionStatus, AppActionBusinessError, type AppActionOutcome, type AppActionRequest } from './outcome';

/** The data an outcome reports: the result's fields, or the result under `data`, plus `navigate`. */
export function outcomeData(outcome: AppActionOutcome): JsonRecord | undefined {
  let data: JsonRecord | undefined;
  if (isRecord(outcome.result)) data = { ...outcome.result };
  else if (outcome.result !== undefined) data = { data: outcome.result };
  if (outcome.navigate !== undefined) data = { ...data, navigate: outcome.navigate };
  return data;
}

function businessMessage(config: AppConfig, actionId: string): string | null {
  const message = findActionDefinition(config, actionId)?.errorMessage;
  return typeof message === 'string' && message !== '' ? message : null;
}

export async function runAppAction(page: PageState, config: AppConfig, request: AppActionRequest): Promise<AppActionOutcome> {
  const { actionId } = request;
  const params = request.params ?? {};
  const started = clockMs();
  const correlationId = newCorrelationId(page, actionId);
  await logActionEvent(page, actionId, 'ActionStarted', { correlationId, params });
  let outcome: AppActionOutcome;
  try {
    outcome = await dispatchAppAction(page, config, { ...request, params });
  } catch (failure) {
    const durationMs = clockMs() - started;
    const message = businessMessage(config, actionId);
    if (message !== null) {
      await logActionEvent(page, actionId, 'ActionCompleted', { correlationId, durationMs, result: actionStatus(1, message) });
      throw new AppActionBusinessError(message, failure);
    }
    await logActionEvent(page, actionId, 'ActionFailed', {
      level: 'Error',
      correlationId,
      durationMs,
      params,
      result: actionStatus(1, failureText(failure)),
    });
    throw failure;
  }
  await logActionEvent(page, actionId, 'ActionCompleted', { correlationId, durationMs: clockMs() - started, result: actionStatus(0, '', outcomeData(outcome)) });
  return outcome;
}
