// What the grid engine reads from a grid definition (the DataTable node as
// authored), and the row rules every command shares: display text, field
// lookup, identity and normalising.

import { isRecord, ownValue, type JsonRecord } from '../../../client/base/json-record';
import { isTruthy, toText } from '../../language';

export type GridRow = JsonRecord;

export interface GridColumnSettings {
  readonly key: string;
  readonly label: unknown;
  readonly displayKey: string;
  readonly aliases: readonly string[];
  readonly sortable: boolean;
  readonly operator: 'contains' | 'equals' | 'startsWith';
  readonly identity: boolean;
  readonly editable: boolean;
  readonly editor: JsonRecord;
  /** The lower-cased names a field lookup of this column's key tries, in order. */
  readonly lookupNames: readonly string[];
}

export interface GridSettings {
  readonly grid: JsonRecord;
  readonly source: string;
  readonly mode: string;
  readonly defaultPageSize: number;
  readonly defaultSortKey: string;
  readonly defaultSortDirection: unknown;
  readonly searchFields: readonly string[];
  readonly identityKey: string | null;
  readonly queryColumns: readonly string[];
  readonly groupBy: string;
  readonly columns: readonly GridColumnSettings[];
  readonly previewRows: readonly GridRow[];
  readonly edit: JsonRecord | null;
}

const missing = (value: unknown): boolean => value === undefined || value === null;
const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value !== '';
const recordOf = (record: JsonRecord, key: string): JsonRecord => {
  const value = ownValue(record, key);
  return isRecord(value) ? value : {};
};
const textOrEmpty = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The display text of a value: empty for null and missing, "Yes" or "No" for booleans, else its text form. */
export function displayText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'boolean') return value ? 'Yes' : 'No';
  return toText(value);
}

/** Text, numbers, booleans and null stay; anything else becomes null. */
export function toScalar(value: unknown): string | number | boolean | null {
  return value === null || typeof value === 'string' || typeof value === 'number' || typeof value === 'boolean' ? value : null;
}

/** An error's message, else the fallback (host failures arrive as plain strings). */
export const failureMessage = (error: unknown, fallback: string): string => (error instanceof Error ? error.message : fallback);

/** The row without its keys that begin with "$" (view markers, the new row's temporary id). */
export function withoutMarkers(row: GridRow): GridRow {
  const plain: GridRow = {};
  for (const key of Object.keys(row)) if (!key.startsWith('$')) plain[key] = row[key];
  return plain;
}

function columnSettings(column: JsonRecord): GridColumnSettings {
  const key = textOrEmpty(ownValue(column, 'key'));
  const displayKey = textOrEmpty(ownValue(column, 'displayKey'));
  const aliasList = ownValue(column, 'aliases');
  const aliases = Array.isArray(aliasList) ? aliasList.filter(nonEmptyText) : [];
  const sortable = ownValue(column, 'sortable');
  const filter = ownValue(column, 'filter');
  const operator = isRecord(filter) ? ownValue(filter, 'operator') : undefined;
  return {
    key,
    label: ownValue(column, 'label'),
    displayKey,
    aliases,
    sortable: !(sortable === false || sortable === 0 || sortable === ''),
    operator: operator === 'equals' || operator === 'startsWith' ? operator : 'contains',
    identity: isTruthy(ownValue(column, 'identity')),
    editable: isTruthy(ownValue(column, 'editable')),
    editor: recordOf(column, 'editor'),
    lookupNames: [],
  };
}

/** The candidate names of a field lookup: the name, then displayKey and aliases of the first column that knows it. */
function lookupNamesOf(name: string, columns: readonly GridColumnSettings[]): string[] {
  const names: string[] = [];
  const add = (candidate: string) => {
    const lower = candidate.toLowerCase();
    if (candidate !== '' && !names.includes(lower)) names.push(lower);
  };
  add(name);
  const column = columns.find((c) => c.key === name || c.displayKey === name || c.aliases.includes(name));
  if (column) {
    add(column.displayKey);
    column.aliases.forEach(add);
  }
  return names;
}

// Settings are derived once per definition object: every step carries the same node.
const settingsCache = new WeakMap<JsonRecord, GridSettings>();

export function gridSettings(grid: JsonRecord): GridSettings {
  const cached = settingsCache.get(grid);
  if (cached) return cached;
  const data = recordOf(grid, 'data');
  const query = recordOf(grid, 'query');
  const edit = ownValue(grid, 'edit');
  const columnList = ownValue(grid, 'columns');
  const bare = (Array.isArray(columnList) ? columnList : []).filter(isRecord).map(columnSettings);
  const columns = bare.map((column) => ({ ...column, lookupNames: lookupNamesOf(column.key, bare) }));

  const pageSize = [ownValue(query, 'pageSize'), ownValue(grid, 'rowsPerPage'), 10].find((v) => !missing(v));
  const defaultSort = recordOf(query, 'defaultSort');
  const sortKey = ownValue(defaultSort, 'key');
  const firstSortable = columns.find((c) => c.sortable) ?? columns[0];
  const searchList = ownValue(query, 'searchFields');
  const mode = ownValue(query, 'mode');
  const identityKey = [ownValue(recordOf(grid, 'identity'), 'keyField'), ownValue(grid, 'keyField'), ownValue(recordOf(grid, 'edit'), 'keyField')].find(
    (v) => !missing(v),
  );
  const queryColumns = new Set<string>();
  for (const column of columns) {
    for (const name of [column.key, ...column.aliases, column.displayKey]) if (name !== '') queryColumns.add(name);
  }
  const preview = ownValue(grid, 'previewRows');
  const groupBy = ownValue(query, 'groupBy');

  const settings: GridSettings = {
    grid,
    source: toText(ownValue(data, 'source')),
    mode: missing(mode) ? 'client' : toText(mode),
    defaultPageSize: Math.max(1, Number(pageSize) || 1),
    defaultSortKey: nonEmptyText(sortKey) ? sortKey : (firstSortable?.key ?? ''),
    defaultSortDirection: ownValue(defaultSort, 'direction') ?? 'asc',
    searchFields:
      Array.isArray(searchList) && searchList.length > 0 ? searchList.map(toText) : columns.map((c) => (c.displayKey !== '' ? c.displayKey : c.key)),
    identityKey: !missing(identityKey) ? toText(identityKey) : (columns.find((c) => c.identity)?.key ?? null),
    queryColumns: [...queryColumns],
    groupBy: nonEmptyText(groupBy) ? groupBy : '',
    columns,
    previewRows: (Array.isArray(preview) ? preview : []).filter(isRecord),
    edit: isRecord(edit) ? edit : null,
  };
  settingsCache.set(grid, settings);
  return settings;
}

// A row's fields by lower-cased name, the first field of each name winning.
// Rows are never changed in place (every write builds new records), so the
// index of a row object stays true for as long as the object lives.
const fieldIndexes = new WeakMap<GridRow, Map<string, unknown>>();

function fieldIndex(row: GridRow): Map<string, unknown> {
  let index = fieldIndexes.get(row);
  if (index === undefined) {
    index = new Map();
    for (const key of Object.keys(row)) {
      const lower = key.toLowerCase();
      if (!index.has(lower)) index.set(lower, row[key]);
    }
    fieldIndexes.set(row, index);
  }
  return index;
}

/** The lower-cased candidate names for a field name of this grid. */
export function lookupNames(settings: GridSettings, name: string): readonly string[] {
  const column = settings.columns.find((c) => c.key === name);
  return column ? column.lookupNames : lookupNamesOf(name, settings.columns);
}

/** The first candidate that names a field of the row (ignoring case) gives the value. */
export function lookupField(row: GridRow, names: readonly string[]): { found: boolean; value: unknown } {
  const index = fieldIndex(row);
  for (const name of names) if (index.has(name)) return { found: true, value: index.get(name) };
  return { found: false, value: undefined };
}

export function fieldValue(settings: GridSettings, row: GridRow, name: string): unknown {
  return lookupField(row, lookupNames(settings, name)).value;
}

/** A row's identity: `$tempId`, else its identity key's value, else the columns' values joined, else its JSON text. */
export function rowIdentity(settings: GridSettings, row: GridRow): string {
  const tempId = ownValue(row, '$tempId');
  if (tempId !== undefined) return toText(tempId);
  if (settings.identityKey !== null) {
    const value = fieldValue(settings, row, settings.identityKey);
    if (!missing(value)) return toText(value);
  }
  const composite = settings.columns.map((c) => toText(fieldValue(settings, row, c.key))).join('|');
  // View markers are left out, so a view row and the row it was made from agree.
  return composite !== '' ? composite : JSON.stringify(withoutMarkers(row));
}

/** A copy in which every column missing under its own key is filled from the field lookup. */
export function normaliseRow(settings: GridSettings, row: GridRow): GridRow {
  const copy: GridRow = { ...row };
  for (const column of settings.columns) {
    if (column.key === '' || !missing(copy[column.key])) continue;
    const { found, value } = lookupField(row, column.lookupNames);
    if (found) copy[column.key] = value;
  }
  return copy;
}
