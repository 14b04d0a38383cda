// The grid model: a grid definition (the DataTable node as authored) read
// once, for the grid engine and the DataTable widget alike. Its columns, the
// chain that names the key field, and the field lookup that finds a column's
// value in a row under another letter case, its display key or an alias.
// The engine and the widget each build their own row identity on these.

import { isRecord, ownValue, type JsonRecord } from '../../../client/base/json-record';
import { isTruthy, toText } from '../../language';

export type GridRow = JsonRecord;

export interface GridColumn {
  readonly key: string;
  readonly label: string;
  readonly displayKey: string;
  readonly aliases: readonly string[];
  readonly visible: boolean;
  readonly editOnly: boolean;
  readonly editable: boolean;
  readonly sortable: boolean;
  /** The filter as the widget draws it (`true` counts as an empty record), or null for none. */
  readonly filter: JsonRecord | null;
  /** How the engine compares a filter: only a filter record names another operator. */
  readonly operator: 'contains' | 'equals' | 'startsWith';
  readonly editor: JsonRecord;
  readonly route: string;
  /** `primary` or `emphasis`: the cell text in medium weight. */
  readonly strong: boolean;
  readonly identity: boolean;
  readonly width: string;
}

/** The candidate names of a field lookup, in order, each with its lower-cased form. */
export interface FieldNames {
  readonly names: readonly string[];
  readonly lower: readonly string[];
}

export interface GridModel {
  readonly grid: JsonRecord;
  /** Every column, in definition order. */
  readonly columns: readonly GridColumn[];
  /** The table's columns: visible and not edit-only. */
  readonly shownColumns: readonly GridColumn[];
  /** Editable columns that are only an input of the row in edit. */
  readonly editOnlyColumns: readonly GridColumn[];
  readonly edit: JsonRecord | null;
  readonly previewRows: readonly GridRow[];
  /** The field lookup over every column (the engine's). */
  readonly lookupNames: (name: string) => FieldNames;
  /** The field lookup over the table's and the edit-only columns (the widget's). */
  readonly shownLookupNames: (name: string) => FieldNames;
}

const missing = (value: unknown): boolean => value === undefined || value === null;
const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value !== '';
const textOrEmpty = (value: unknown): string => (typeof value === 'string' ? value : '');
const recordOf = (record: JsonRecord, key: string): JsonRecord => {
  const value = ownValue(record, key);
  return isRecord(value) ? value : {};
};

function gridColumn(column: JsonRecord): GridColumn {
  const aliases = ownValue(column, 'aliases');
  const sortable = ownValue(column, 'sortable');
  const filter = ownValue(column, 'filter');
  const operator = isRecord(filter) ? ownValue(filter, 'operator') : undefined;
  const width = ownValue(column, 'width');
  return {
    key: textOrEmpty(ownValue(column, 'key')),
    label: toText(ownValue(column, 'label')),
    displayKey: textOrEmpty(ownValue(column, 'displayKey')),
    aliases: Array.isArray(aliases) ? aliases.filter(nonEmptyText) : [],
    visible: ownValue(column, 'visible') !== false,
    editOnly: isTruthy(ownValue(column, 'editOnly')),
    editable: isTruthy(ownValue(column, 'editable')),
    sortable: !(sortable === false || sortable === 0 || sortable === ''),
    filter: filter === true ? {} : isRecord(filter) ? filter : null,
    operator: operator === 'equals' || operator === 'startsWith' ? operator : 'contains',
    editor: recordOf(column, 'editor'),
    route: textOrEmpty(ownValue(recordOf(column, 'link'), 'route')),
    strong: isTruthy(ownValue(column, 'primary')) || isTruthy(ownValue(column, 'emphasis')),
    identity: isTruthy(ownValue(column, 'identity')),
    width: missing(width) || width === '' ? '' : toText(width),
  };
}

/** The candidates for a name: the name, then the display key and aliases of the first column that knows it. */
function fieldNamesAmong(columns: readonly GridColumn[], name: string): FieldNames {
  const names: string[] = [];
  const lower: string[] = [];
  const add = (candidate: string) => {
    const lowered = candidate.toLowerCase();
    // A repeat under another case can find nothing the first one did not.
    if (candidate === '' || lower.includes(lowered)) return;
    names.push(candidate);
    lower.push(lowered);
  };
  add(name);
  const column = columns.find((c) => c.key === name || c.displayKey === name || c.aliases.includes(name));
  if (column) {
    add(column.displayKey);
    column.aliases.forEach(add);
  }
  return { names, lower };
}

function memoised(columns: readonly GridColumn[]): (name: string) => FieldNames {
  const known = new Map<string, FieldNames>();
  return (name) => {
    let names = known.get(name);
    if (names === undefined) known.set(name, (names = fieldNamesAmong(columns, name)));
    return names;
  };
}

// The model is read once per definition object: every step and every drawing carries the same node.
const models = new WeakMap<JsonRecord, GridModel>();
const EMPTY_GRID: JsonRecord = {};

export function gridModel(grid: unknown): GridModel {
  const definition = isRecord(grid) ? grid : EMPTY_GRID;
  const cached = models.get(definition);
  if (cached) return cached;
  const list = ownValue(definition, 'columns');
  const columns = (Array.isArray(list) ? list : []).filter(isRecord).map(gridColumn);
  const edit = ownValue(definition, 'edit');
  const preview = ownValue(definition, 'previewRows');
  const editOnlyColumns = columns.filter((c) => c.editable && c.editOnly);
  const model: GridModel = {
    grid: definition,
    columns,
    shownColumns: columns.filter((c) => c.visible && !c.editOnly),
    editOnlyColumns,
    edit: isRecord(edit) ? edit : null,
    previewRows: (Array.isArray(preview) ? preview : []).filter(isRecord),
    lookupNames: memoised(columns),
    shownLookupNames: memoised(columns.filter((c) => (c.visible && !c.editOnly) || (c.editable && c.editOnly))),
  };
  models.set(definition, model);
  return model;
}

/**
 * The key field: `identity.keyField`, else `keyField`, else `edit.keyField`,
 * else the key of the first of `columns` marked as identity; null for none.
 * The engine looks among all columns, the widget among the ones it draws.
 */
export function keyFieldAmong(model: GridModel, columns: readonly GridColumn[]): string | null {
  const { grid } = model;
  const authored = [ownValue(recordOf(grid, 'identity'), 'keyField'), ownValue(grid, 'keyField'), ownValue(recordOf(grid, 'edit'), 'keyField')].find(
    (v) => !missing(v),
  );
  if (authored !== undefined) return toText(authored);
  return columns.find((c) => c.identity)?.key ?? null;
}

// A row's fields by lower-cased name, the first field of each name winning.
// Rows are never changed in place (every write builds new records), so the
// index of a row object stays true for as long as the object lives. Only
// names that a row lacks exactly need it.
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

const NOT_FOUND: unique symbol = Symbol('no such field');

// The first candidate found in the row: its exact field, else its first field under another letter case.
function find(row: GridRow, { names, lower }: FieldNames): unknown {
  for (let i = 0; i < names.length; i++) {
    const name = names[i]!;
    if (Object.hasOwn(row, name)) return row[name];
    const index = fieldIndex(row);
    if (index.has(lower[i]!)) return index.get(lower[i]!);
  }
  return NOT_FOUND;
}

/** The value of the first candidate the row has (exact name first, then another letter case), and whether one was found. */
export function lookupField(row: GridRow, names: FieldNames): { found: boolean; value: unknown } {
  const value = find(row, names);
  return value === NOT_FOUND ? { found: false, value: undefined } : { found: true, value };
}

/** The value `lookupField` finds, undefined for none: what searching and sorting read, row after row. */
export function lookupValue(row: GridRow, names: FieldNames): unknown {
  const value = find(row, names);
  return value === NOT_FOUND ? undefined : value;
}

/** The display text of a value: empty for null and missing, "Yes" or "No" for booleans, else its text form. */
export function displayText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'boolean') return value ? 'Yes' : 'No';
  return toText(value);
}
