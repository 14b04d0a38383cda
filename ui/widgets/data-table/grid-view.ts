// What the DataTable widget shows for a grid definition and its state: the
// columns it draws, row values and identity, cell texts, editor values, row
// links and the values its commands carry. Plain functions, so the component
// only renders.

import { isRecord, ownValue, type JsonRecord } from '../../client/base/json-record';
import { toText } from '../../screen/language';
import { displayText, gridModel, keyFieldAmong, lookupField, lookupValue, type GridColumn, type GridModel } from '../../screen/runtime/grid/model';
import { gridSettings } from '../../screen/runtime/grid/settings';

export type Row = JsonRecord;
export type ViewColumn = GridColumn;

export interface GridView {
  readonly model: GridModel;
  readonly grid: JsonRecord;
  /** The table's columns: visible and not edit-only. */
  readonly columns: readonly ViewColumn[];
  readonly editOnlyColumns: readonly ViewColumn[];
  readonly edit: JsonRecord;
  readonly keyField: string;
  readonly hasFilters: boolean;
  readonly hasActions: boolean;
  /** Where a click on a row leads: the first column link's route, "" for none. */
  readonly rowRoute: string;
}

const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value !== '';

/** What the widget draws of a grid definition: its columns, edit settings, key field, filters and actions. */
export function gridView(grid: unknown): GridView {
  const model = gridModel(grid);
  const edit = model.edit ?? {};
  return {
    model,
    grid: model.grid,
    columns: model.shownColumns,
    editOnlyColumns: model.editOnlyColumns,
    edit,
    keyField: keyFieldAmong(model, model.shownColumns) ?? '',
    hasFilters: model.shownColumns.some((c) => c.filter !== null),
    hasActions: ['updateAction', 'deleteAction', 'createAction'].some((name) => nonEmptyText(ownValue(edit, name))),
    rowRoute: model.shownColumns.find((c) => c.route !== '')?.route ?? '',
  };
}

/**
 * The rows to draw: the state's view rows, else the first page of its rows or
 * of the grid's preview rows. Only a page: before the first load a grid of
 * thousands of preview rows would otherwise draw them all, for seconds, just
 * to replace them with its first page.
 */
export function viewRowsOf(view: GridView, state: JsonRecord): Row[] {
  if (Array.isArray(state.viewRows)) return state.viewRows.filter(isRecord);
  const pageSize = typeof state.pageSize === 'number' && state.pageSize >= 1 ? state.pageSize : gridSettings(view.grid).defaultPageSize;
  const rows = Array.isArray(state.rows) ? state.rows.filter(isRecord) : view.model.previewRows;
  return rows.slice(0, pageSize);
}

/** A row's value for a field: the field and the names a drawn or edit-only column gives it, exact names before other letter case. */
export function rowValue(view: GridView, row: Row, field: string): { found: boolean; value: unknown } {
  return lookupField(row, view.model.shownLookupNames(field));
}

const present = (result: { found: boolean; value: unknown }): boolean => result.found && result.value !== undefined && result.value !== null;

export function rowIdentity(view: GridView, row: Row): string {
  for (const marker of ['$identity', '$tempId']) {
    const value = ownValue(row, marker);
    if (value !== undefined && value !== null) return toText(value);
  }
  if (view.keyField !== '') {
    const key = rowValue(view, row, view.keyField);
    if (present(key)) return toText(key.value);
  }
  const joined = view.columns
    .map((c) => {
      const value = rowValue(view, row, c.key);
      return present(value) ? toText(value.value) : '';
    })
    .join('|');
  return joined !== '' ? joined : JSON.stringify(row);
}

export const isGroupRow = (row: Row): boolean => row.$group === true;

/** The style that gives a column its set width, undefined for none. */
export const widthStyle = (column: ViewColumn): string | undefined => (column.width !== '' ? `width: ${column.width};` : undefined);

export function isEditing(view: GridView, row: Row, state: JsonRecord): boolean {
  if (isGroupRow(row)) return false;
  return row.$isEditing === true || (state.editingRowId !== undefined && state.editingRowId !== null && rowIdentity(view, row) === toText(state.editingRowId));
}

export function isDeleting(view: GridView, row: Row, state: JsonRecord): boolean {
  if (isGroupRow(row)) return false;
  return row.$isDeleting === true || (state.deletingRowId !== undefined && state.deletingRowId !== null && rowIdentity(view, row) === toText(state.deletingRowId));
}

/** The text a cell shows: "Yes" or "No" for booleans, nothing for no value. */
export function cellText(view: GridView, row: Row, column: ViewColumn): string {
  if (isGroupRow(row)) return toText(row.$groupLabel);
  return displayText(lookupValue(row, view.model.shownLookupNames(column.displayKey !== '' ? column.displayKey : column.key)));
}

export function draftValue(view: GridView, row: Row, column: ViewColumn, state: JsonRecord): unknown {
  const draft = isRecord(state.draftRow) ? state.draftRow : {};
  const drafted = ownValue(draft, column.key);
  if (drafted !== undefined && drafted !== null) return drafted;
  const { value } = rowValue(view, row, column.key);
  return value === undefined || value === null ? '' : value;
}

export interface EditorOption {
  value: unknown;
  label: string;
}

export function editorOptions(column: ViewColumn, state: JsonRecord): EditorOption[] {
  const loaded = isRecord(state.editorOptions) ? ownValue(state.editorOptions, column.key) : undefined;
  const list = loaded !== undefined && loaded !== null ? loaded : column.editor.options;
  return (Array.isArray(list) ? list : []).filter(isRecord).map((option) => ({ value: option.value, label: toText(option.label) }));
}

export function optionLabel(options: readonly EditorOption[], value: unknown): string {
  const wanted = toText(value);
  return options.find((option) => toText(option.value) === wanted)?.label ?? wanted;
}

export function truthyValue(value: unknown): boolean {
  if (typeof value === 'boolean') return value;
  if (typeof value === 'number') return value !== 0;
  return ['yes', 'true', '1', 'ja'].includes(toText(value).toLowerCase());
}

/** What a command's `value` carries: scalars unchanged, a missing value as "", anything else its text. */
export function commandValue(value: unknown): string | number | boolean | null {
  if (value === null || typeof value === 'string' || typeof value === 'number' || typeof value === 'boolean') return value;
  return value === undefined ? '' : toText(value);
}

/** The value a select sends for a chosen item: the matching option's value in its own type, else the chosen text. */
export function chosenValue(options: readonly EditorOption[], chosen: string): string | number | boolean | null {
  const option = options.find((o) => toText(o.value) === chosen);
  return commandValue(option ? option.value : chosen);
}

/** The value a select filter sends: "" for the "All" entry, else as `chosenValue`. */
export function chosenFilterValue(options: readonly EditorOption[], chosen: string): string | number | boolean | null {
  return chosen === ALL_ENTRY ? '' : chosenValue(options, chosen);
}

export const ALL_ENTRY = '__all__';

/** A filter's own options ({value, label}). */
export function filterOptions(column: ViewColumn): EditorOption[] {
  const options = column.filter?.options;
  return (Array.isArray(options) ? options : []).filter(isRecord).map((o) => ({ value: o.value, label: toText(o.label) }));
}

const PLACEHOLDER = /\{\{\s*([^{}]*?)\s*\}\}/g;

/** The route with the row's values filled in, or "" when it cannot be filled in completely. */
export function expandRouteTemplate(view: GridView, row: Row, template: string): string {
  let hadPlaceholder = false;
  const route = template.replace(PLACEHOLDER, (whole, path: string) => {
    hadPlaceholder = true;
    if (path.includes('.')) return whole;
    const { value } = rowValue(view, row, path);
    return value === undefined || value === null ? '' : toText(value);
  });
  if (route.includes('{{') || (hadPlaceholder && route.endsWith('/'))) return '';
  return route;
}

/** The clicks inside a row that belong to a control, not to the row link. */
export const ROW_LINK_EXCLUDED = 'a,button,input,select,textarea,[role="button"],[data-no-row-link]';
