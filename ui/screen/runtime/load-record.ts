// The load-record step: one record of a resource into local state, with its
// loading and error keys; a failure shows in the error key and is not raised.

import type { JsonRecord } from '../../client/base/json-record';
import { isRecord } from '../../client/base/json-record';
import { errorMessageOr } from '../../client/errors/failure-text';
import { queryResource } from '../../client/services/query-resource';
import { guarded, type ScreenAction, type ScreenActionInputs } from './action-context';
import { resolveActionParams, withAuthParams } from './action-values';
import type { StepKind } from './step-kind';
import { patchState } from './state-store';

const textOf = (value: unknown): string => (value === undefined || value === null ? '' : String(value));

/** The preview row matching the id (resolved params, else the context), else the first; null without rows. */
export function previewRecord(step: ScreenAction, params: JsonRecord, context: JsonRecord): JsonRecord | null {
  const rows = (Array.isArray(step.previewRows) ? step.previewRows : []).filter(isRecord);
  if (rows.length === 0) return null;
  const id = params.id ?? context.id;
  if (id === undefined || id === null) return rows[0]!;
  const keyField = typeof step.keyField === 'string' ? step.keyField : 'id';
  return rows.find((row) => textOf(row[keyField]) === textOf(id)) ?? rows[0]!;
}

interface LoadRecordStep {
  target: string;
  loadingKey: string;
  errorKey: string;
  source: string;
  columns: string[];
  /** The resolved params with the authentication added. */
  params: JsonRecord;
  /** The preview row shown when the resource answers no row or fails. */
  preview: JsonRecord | null;
}

function resolveLoadRecord(step: ScreenAction, context: JsonRecord): LoadRecordStep {
  const target = String(step.target);
  const params = resolveActionParams(step.params, context);
  return {
    target,
    loadingKey: typeof step.loadingKey === 'string' ? step.loadingKey : `${target}Loading`,
    errorKey: typeof step.errorKey === 'string' ? step.errorKey : `${target}Error`,
    source: String(step.source),
    columns: Array.isArray(step.columns) ? step.columns : [],
    params: withAuthParams(params, context),
    preview: previewRecord(step, params, context),
  };
}

async function loadRecord(step: LoadRecordStep, inputs: ScreenActionInputs): Promise<void> {
  const { target, loadingKey, errorKey, preview } = step;
  const store = inputs.runtimeState;
  patchState(store, { [loadingKey]: true, [errorKey]: '' });
  try {
    const rows = await queryResource(inputs.page, inputs.config, { resourceId: step.source, columns: step.columns, params: step.params });
    const first: unknown = Array.isArray(rows) && rows.length > 0 ? rows[0] : preview;
    patchState(store, { [target]: isRecord(first) ? { ...first } : null, [loadingKey]: false, [errorKey]: '' });
  } catch (error) {
    patchState(store, {
      [target]: preview ? { ...preview } : null,
      [loadingKey]: false,
      [errorKey]: errorMessageOr(error, 'Could not load record.'),
    });
  }
}

export const loadRecordStep: StepKind<LoadRecordStep> = {
  synchronous: false,
  describe: (step, context) => ({
    actionId: 'screen:load-record',
    params: { kind: 'load-record', source: step.source, target: step.target, params: guarded(() => resolveActionParams(step.params, context)) },
  }),
  resolve: resolveLoadRecord,
  run: loadRecord,
};
