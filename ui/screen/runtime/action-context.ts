// What every screen-action step works with: its inputs (the configuration
// and the state stores), and the action context its values are resolved
// against, built here for the engine and for every step kind alike.

import type { AppConfig } from '../../client/base/app-config';
import type { JsonRecord } from '../../client/base/json-record';
import { failureText } from '../../client/errors/failure-text';
import type { PageState } from '../../client/page/page-state';
import { buildEvaluationContext } from '../language';
import { globalStoreKind } from './state-keys';
import type { RuntimeState, StateRecord } from './state-store';

export type ScreenAction = JsonRecord;

export interface ActionStatus {
  status: 0 | 1;
  message: string;
}

export interface ScreenActionInputs {
  /** The page the steps act for: its host or browser, its log, its caches. */
  page: PageState;
  config: AppConfig;
  runtimeState: RuntimeState;
  globalRuntimeState?: RuntimeState | null;
  params?: JsonRecord;
  context?: JsonRecord;
}

/** The action context, built from the stores' records as they are now (or from the records given). */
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
