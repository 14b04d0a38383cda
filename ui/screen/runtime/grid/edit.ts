// Editing a grid in place: new rows, the draft of the row in edit, required
// checks, and saving or deleting through the app actions the grid names.
// Without the desktop host only the rows on screen change.

import { isRecord, ownValue, type JsonRecord } from '../../../client/base/json-record';
import { runAppAction } from '../../../client/actions/run-app-action';
import { errorMessageOr } from '../../../client/errors/failure-text';
import { isTruthy, toText } from '../../language';
import { withAuthParams } from '../action-values';
import { buildActionContext, type ScreenActionInputs } from '../action-context';
import { readGrid, writeGrid } from './grid-store';
import { loadGrid } from './load';
import { rowIdentity, toScalar, withoutMarkers, type GridRow, type GridSettings } from './settings';
import { computeView, type GridState } from './view';

const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value !== '';
const rowsOf = (state: GridState): GridRow[] => (Array.isArray(state.rows) ? state.rows.filter(isRecord) : []);
const draftOf = (state: GridState): JsonRecord => (isRecord(state.draftRow) ? state.draftRow : {});
const withoutField = (list: unknown, key: string): unknown[] => (Array.isArray(list) ? list.filter((entry) => entry !== key) : []);

// "new-" and the time in milliseconds; two rows created within one
// millisecond still get different ids, as the id is their identity.
let lastTempMs = 0;
export function newTempId(): string {
  lastTempMs = Math.max(Date.now(), lastTempMs + 1);
  return `new-${lastTempMs}`;
}

export function createRow(settings: GridSettings, state: GridState): GridState {
  const tempId = newTempId();
  const row: GridRow = { $tempId: tempId };
  if (settings.identityKey !== null) row[settings.identityKey] = '';
  const defaults = settings.edit ? ownValue(settings.edit, 'createDefaults') : undefined;
  if (isRecord(defaults)) Object.assign(row, defaults);
  for (const column of settings.columns) {
    if (!Object.hasOwn(row, column.key)) row[column.key] = column.editor.type === 'checkbox' ? 'No' : '';
  }
  return computeView(settings, {
    ...state,
    rows: [row, ...rowsOf(state)],
    searchText: '',
    editingRowId: tempId,
    creatingRowId: tempId,
    deletingRowId: null,
    invalidFields: [],
    draftRow: { ...row },
  });
}

export function startEdit(settings: GridSettings, state: GridState, row: GridRow): GridState {
  return computeView(settings, {
    ...state,
    editingRowId: rowIdentity(settings, row),
    deletingRowId: null,
    invalidFields: [],
    error: '',
    draftRow: withoutMarkers(row),
  });
}

export function cancelEdit(settings: GridSettings, state: GridState): GridState {
  const creating = state.creatingRowId;
  const rows = creating === null || creating === undefined ? rowsOf(state) : rowsOf(state).filter((r) => rowIdentity(settings, r) !== creating);
  return computeView(settings, { ...state, rows, editingRowId: null, creatingRowId: null, invalidFields: [], draftRow: {} });
}

export function setDraft(state: GridState, column: string, value: unknown): GridState {
  return { ...state, error: '', invalidFields: withoutField(state.invalidFields, column), draftRow: { ...draftOf(state), [column]: toScalar(value) } };
}

export function setSelectDraft(settings: GridSettings, state: GridState, column: string, value: unknown): GridState {
  const settingsColumn = settings.columns.find((c) => c.key === column);
  if (!settingsColumn) return state;
  const loaded = isRecord(state.editorOptions) ? ownValue(state.editorOptions, column) : undefined;
  const options = Array.isArray(loaded) ? loaded : Array.isArray(settingsColumn.editor.options) ? settingsColumn.editor.options : [];
  const wanted = toText(value);
  const option = options.find((entry): entry is JsonRecord => isRecord(entry) && toText(entry.value) === wanted);
  const draft: JsonRecord = { ...draftOf(state), [column]: option ? option.value : value };
  if (option && settingsColumn.displayKey !== '') draft[settingsColumn.displayKey] = option.label;
  return { ...state, draftRow: draft, error: '', invalidFields: withoutField(state.invalidFields, column) };
}

export function requestDelete(settings: GridSettings, state: GridState, row: GridRow): GridState {
  return computeView(settings, { ...state, deletingRowId: rowIdentity(settings, row), error: '' });
}

export function cancelDelete(settings: GridSettings, state: GridState): GridState {
  return computeView(settings, { ...state, deletingRowId: null });
}

/** The message for the required fields left empty, or null when all are filled. */
function requiredCheck(settings: GridSettings, draft: JsonRecord, isNew: boolean): { keys: string[]; message: string } | null {
  const empty = settings.columns.filter(
    (c) =>
      c.editable &&
      (isTruthy(c.editor.required) || (isNew && isTruthy(c.editor.requiredOnCreate))) &&
      toText(ownValue(draft, c.key)).trim() === '',
  );
  if (empty.length === 0) return null;
  if (empty.length > 1) return { keys: empty.map((c) => c.key), message: 'Please fill in all required fields.' };
  const label = empty[0]!.label;
  return { keys: [empty[0]!.key], message: `${nonEmptyText(label) ? label : 'Field'} is required.` };
}

export async function saveGridRow(settings: GridSettings, target: string, row: GridRow, inputs: ScreenActionInputs): Promise<void> {
  const edit = settings.edit;
  if (!edit) return;
  const store = inputs.runtimeState;
  const state = readGrid(store, target);
  const identity = rowIdentity(settings, row);
  const isNew = identity === state.creatingRowId;
  const draft = draftOf(state);

  const missingFields = requiredCheck(settings, draft, isNew);
  if (missingFields) {
    writeGrid(store, target, (current) => ({ ...current, invalidFields: missingFields.keys, error: missingFields.message }));
    return;
  }
  const actionId = isNew ? edit.createAction : edit.updateAction;
  if (!nonEmptyText(actionId)) {
    writeGrid(store, target, (current) => ({ ...current, error: 'No save action is configured.' }));
    return;
  }
  const saved: GridRow = { ...withoutMarkers(row), ...draft };

  if (inputs.page.store !== 'host') {
    writeGrid(store, target, (current) =>
      computeView(settings, {
        ...current,
        rows: rowsOf(current).map((r) => (rowIdentity(settings, r) === identity ? saved : r)),
        sourceLabel: 'preview',
        error: 'Preview edit only. Saving requires the host runtime.',
        editingRowId: null,
        creatingRowId: null,
        invalidFields: [],
        draftRow: {},
      }),
    );
    return;
  }
  try {
    await runAppAction(inputs.page, inputs.config, { actionId, params: withAuthParams(saved, buildActionContext(inputs)) });
  } catch (error) {
    writeGrid(store, target, (current) => ({ ...current, error: errorMessageOr(error, 'Could not save row.') }));
    return;
  }
  await loadGrid(settings, target, inputs);
}

export async function deleteGridRow(settings: GridSettings, target: string, row: GridRow, inputs: ScreenActionInputs): Promise<void> {
  const actionId = settings.edit ? settings.edit.deleteAction : undefined;
  if (!nonEmptyText(actionId)) return;
  const store = inputs.runtimeState;
  const identity = rowIdentity(settings, row);
  const remove = (current: GridState): GridRow[] => rowsOf(current).filter((r) => rowIdentity(settings, r) !== identity);

  if (inputs.page.store !== 'host') {
    writeGrid(store, target, (current) =>
      computeView(settings, {
        ...current,
        rows: remove(current),
        deletingRowId: null,
        sourceLabel: 'preview',
        error: 'Preview delete only. Deleting requires the host runtime.',
      }),
    );
    return;
  }
  try {
    await runAppAction(inputs.page, inputs.config, { actionId, params: withAuthParams(withoutMarkers(row), buildActionContext(inputs)) });
  } catch (error) {
    writeGrid(store, target, (current) => ({ ...current, error: errorMessageOr(error, 'Could not delete row.') }));
    return;
  }
  writeGrid(store, target, (current) => computeView(settings, { ...current, rows: remove(current), deletingRowId: null, error: '' }));
}
