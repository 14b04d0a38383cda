// What the grid engine derives from the grid model (page size, sort,
// search fields, identity key, query columns), and the row rules every
// command shares: identity and normalising.

import { ownValue, isRecord, type JsonRecord } from '../../../client/base/json-record';
import { isTruthy, toText } from '../../language';
import { displayText, gridModel, keyFieldAmong, lookupField, lookupValue, type GridModel, type GridRow } from './model';

export { displayText, type GridRow };

export interface GridSettings extends GridModel {
  readonly source: string;
  readonly mode: string;
  readonly defaultPageSize: number;
  readonly defaultSortKey: string;
  readonly defaultSortDirection: unknown;
  readonly searchFields: readonly string[];
  /** Whether the toolbar draws a search box. */
  readonly searchBox: boolean;
  readonly identityKey: string | null;
  readonly queryColumns: readonly string[];
  readonly groupBy: string;
}

const missing = (value: unknown): boolean => value === undefined || value === null;
const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value !== '';
const recordOf = (record: JsonRecord, key: string): JsonRecord => {
  const value = ownValue(record, key);
  return isRecord(value) ? value : {};
};

/** Text, numbers, booleans and null stay; anything else becomes null. */
export function toScalar(value: unknown): string | number | boolean | null {
  return value === null || typeof value === 'string' || typeof value === 'number' || typeof value === 'boolean' ? value : null;
}

/** The row without its keys that begin with "$" (view markers, the new row's temporary id). */
export function withoutMarkers(row: GridRow): GridRow {
  const plain: GridRow = {};
  for (const key of Object.keys(row)) if (!key.startsWith('$')) plain[key] = row[key];
  return plain;
}

// Settings are derived once per definition object: every step carries the same node.
const settingsCache = new WeakMap<JsonRecord, GridSettings>();

export function gridSettings(grid: JsonRecord): GridSettings {
  const cached = settingsCache.get(grid);
  if (cached) return cached;
  const model = gridModel(grid);
  const { columns } = model;
  const query = recordOf(grid, 'query');
  const pageSize = [ownValue(query, 'pageSize'), ownValue(grid, 'rowsPerPage'), 10].find((v) => !missing(v));
  const defaultSort = recordOf(query, 'defaultSort');
  const sortKey = ownValue(defaultSort, 'key');
  const firstSortable = columns.find((c) => c.sortable) ?? columns[0];
  const searchList = ownValue(query, 'searchFields');
  const mode = ownValue(query, 'mode');
  const queryColumns = new Set<string>();
  for (const column of columns) {
    for (const name of [column.key, ...column.aliases, column.displayKey]) if (name !== '') queryColumns.add(name);
  }
  const groupBy = ownValue(query, 'groupBy');

  const settings: GridSettings = {
    ...model,
    source: toText(ownValue(recordOf(grid, 'data'), 'source')),
    mode: missing(mode) ? 'client' : toText(mode),
    defaultPageSize: Math.max(1, Number(pageSize) || 1),
    defaultSortKey: nonEmptyText(sortKey) ? sortKey : (firstSortable?.key ?? ''),
    defaultSortDirection: ownValue(defaultSort, 'direction') ?? 'asc',
    searchFields:
      Array.isArray(searchList) && searchList.length > 0 ? searchList.map(toText) : columns.map((c) => (c.displayKey !== '' ? c.displayKey : c.key)),
    searchBox: isTruthy(ownValue(recordOf(grid, 'toolbar'), 'search')),
    identityKey: keyFieldAmong(model, columns),
    queryColumns: [...queryColumns],
    groupBy: nonEmptyText(groupBy) ? groupBy : '',
  };
  settingsCache.set(grid, settings);
  return settings;
}

/** A field of the row by the engine's field lookup (undefined when the row has none of its names). */
export function fieldValue(settings: GridSettings, row: GridRow, name: string): unknown {
  return lookupValue(row, settings.lookupNames(name));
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

/**
 * The row with every column missing under its own key filled from the field
 * lookup, in a copy; a row that lacks none is kept as it is (rows are never
 * changed in place), so loading thousands of complete rows copies none.
 */
export function normaliseRow(settings: GridSettings, row: GridRow): GridRow {
  let copy: GridRow | null = null;
  for (const column of settings.columns) {
    if (column.key === '' || !missing(ownValue(copy ?? row, column.key))) continue;
    const { found, value } = lookupField(row, settings.lookupNames(column.key));
    if (found) (copy ??= { ...row })[column.key] = value;
  }
  return copy ?? row;
}
