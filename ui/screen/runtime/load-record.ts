// The load-record step: one record of a resource into local state, with its
// loading and error keys; a failure shows in the error key and is not raised.

import type { JsonRecord } from '../../client/base/json-record';
import { isRecord } from '../../client/base/json-record';
import { errorMessageOr } from '../../client/errors/failure-text';
import { queryResource } from '../../client/services/query-resource';
import { resolveActionParams, withAuthParams } from './action-values';
import type { ScreenAction, ScreenActionInputs } from './screen-actions';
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

export async function loadRecord(step: ScreenAction, inputs: ScreenActionInputs, context: JsonRecord): Promise<void> {
  const target = String(step.target);
  const loadingKey = typeof step.loadingKey === 'string' ? step.loadingKey : `${target}Loading`;
  const errorKey = typeof step.errorKey === 'string' ? step.errorKey : `${target}Error`;
  const params = resolveActionParams(step.params, context);
  const columns = Array.isArray(step.columns) ? step.columns : [];
  const store = inputs.runtimeState;
  patchState(store, { [loadingKey]: true, [errorKey]: '' });
  try {
    const rows = await queryResource(inputs.config, { resourceId: String(step.source), columns, params: withAuthParams(params, context) });
    const first: unknown = Array.isArray(rows) && rows.length > 0 ? rows[0] : previewRecord(step, params, context);
    patchState(store, { [target]: isRecord(first) ? { ...first } : null, [loadingKey]: false, [errorKey]: '' });
  } catch (error) {
    const preview = previewRecord(step, params, context);
    patchState(store, {
      [target]: preview ? { ...preview } : null,
      [loadingKey]: false,
      [errorKey]: errorMessageOr(error, 'Could not load record.'),
    });
  }
}
