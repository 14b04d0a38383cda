// The view of a grid: the loaded rows searched, filtered, sorted, grouped
// (client mode) and paged into the view rows the widget draws.

import { isRecord, type JsonRecord } from '../../../client/base/json-record';
import { toFiniteNumber, toText } from '../../language';
import { lookupValue, type FieldNames } from './model';
import { displayText, rowIdentity, type GridRow, type GridSettings } from './settings';

export type GridState = JsonRecord;

/** The state a grid starts from. */
export function initialGridState(settings: GridSettings): GridState {
  return {
    rows: [],
    viewRows: [],
    searchText: '',
    filters: {},
    sortKey: settings.defaultSortKey,
    sortDirection: settings.defaultSortDirection,
    pageIndex: 0,
    pageNumber: 1,
    pageSize: settings.defaultPageSize,
    pageCount: 1,
    rowCount: 0,
    viewCount: 0,
    loading: false,
    error: '',
    sourceLabel: 'preview',
    editingRowId: null,
    creatingRowId: null,
    deletingRowId: null,
    invalidFields: [],
    draftRow: {},
    editorOptions: staticEditorOptions(settings),
  };
}

/** One entry per column key: its editor's `options`, else an empty list. */
export function staticEditorOptions(settings: GridSettings): JsonRecord {
  const options: JsonRecord = {};
  for (const column of settings.columns) {
    const listed = column.editor.options;
    options[column.key] = Array.isArray(listed) ? listed : [];
  }
  return options;
}

const emptyFilter = (value: unknown): boolean => value === undefined || value === null || value === '';

/** The filters without empty entries. */
export function activeFilters(filters: unknown): JsonRecord {
  const active: JsonRecord = {};
  if (!isRecord(filters)) return active;
  for (const [key, value] of Object.entries(filters)) if (!emptyFilter(value)) active[key] = value;
  return active;
}

// Digit runs compare by number, as people read "item2" before "item10".
// Made on the first sort: a collator loads the locale's collation tables,
// which a page that never sorts a grid should not pay for at start.
let collator: Intl.Collator | null = null;
const numericCollator = (): Intl.Collator => (collator ??= new Intl.Collator(undefined, { numeric: true }));

// What a rows list has taught the view so far (rows lists are never changed
// in place, so this holds for as long as the list lives): the order of the
// whole list by a sort key and direction, so that a search only keeps the
// rows it finds in that order (filtering a stably sorted list keeps the
// order that sorting what it kept would give); the rows the last search and
// filters kept, which a new sort orders; and the last ordered view, which
// paging and editing reuse.
interface RowsIndex {
  readonly settings: GridSettings;
  readonly rows: GridRow[];
  readonly orders: Map<string, WholeOrder>;
  kept: { key: string; positions: number[] } | null;
  view: ({ key: string } & OrderedView) | null;
  searchTexts: SearchTexts | null;
}

/**
 * The searched rows: the positions kept in view order, and the view's entries
 * when they are not just those rows (grouped, or a backend's rows as they came).
 */
interface OrderedView {
  readonly matched: number;
  readonly positions: readonly number[];
  readonly entries: readonly GridRow[] | null;
}

/**
 * Every row's searched fields in one lower-cased text, each field followed
 * by FIELD_GAP, and where each row's part starts (one more entry: the end).
 * One text is scanned far faster than a text per row, and the collector
 * keeps one object alive instead of one per row.
 */
interface SearchTexts {
  readonly text: string;
  readonly starts: Int32Array;
}

/**
 * The whole list's order by one sort key and direction. Rows often arrive
 * already in that order (sorted by their key): then any kept positions are in
 * it too, and a search needs no pass over the whole order.
 */
interface WholeOrder {
  readonly positions: number[];
  readonly inRowOrder: boolean;
}

const indexes = new WeakMap<unknown[], RowsIndex>();

function rowsIndex(settings: GridSettings, list: unknown[]): RowsIndex {
  let index = indexes.get(list);
  if (index === undefined || index.settings !== settings) {
    index = { settings, rows: list.filter(isRecord), orders: new Map(), kept: null, view: null, searchTexts: null };
    indexes.set(list, index);
  }
  return index;
}

const lowerText = (row: GridRow, names: FieldNames): string => displayText(lookupValue(row, names)).toLowerCase();

// After every searched field: a search text without it can only be found
// inside one field of one row, as when each field is searched apart.
const FIELD_GAP = '\u0000';

/**
 * The rows' search texts, made once per rows list: every keystroke of a
 * search reads them all, so one scan replaces reading and lower-casing each
 * searched field again. Each row's part is lower-cased whole: the gap is
 * neither a letter nor ignored between letters, so each field lower-cases as
 * it would alone (a final sigma stays final); the starts are counted after
 * lower-casing, which may change a part's length.
 */
function searchTexts(index: RowsIndex): SearchTexts {
  if (index.searchTexts === null) {
    const { settings, rows } = index;
    const fields = settings.searchFields.map((field) => settings.lookupNames(field));
    const parts = new Array<string>(rows.length);
    const starts = new Int32Array(rows.length + 1);
    let start = 0;
    for (let position = 0; position < rows.length; position++) {
      const row = rows[position]!;
      let part = '';
      for (let field = 0; field < fields.length; field++) part += displayText(lookupValue(row, fields[field]!)) + FIELD_GAP;
      part = part.toLowerCase();
      parts[position] = part;
      starts[position] = start;
      start += part.length;
    }
    starts[rows.length] = start;
    index.searchTexts = { text: parts.join(''), starts };
  }
  return index.searchTexts;
}

/**
 * The positions of the rows the search text finds and `accept` lets through
 * (every one when it is null), in the rows' own order. The test is asked only
 * when there is one: the first search on a fresh grid runs this loop once per
 * found row before the engine has compiled it, and a call per row there costs
 * more than the search itself.
 */
function searchRows(index: RowsIndex, needle: string, accept: ((position: number) => boolean) | null): number[] {
  const positions: number[] = [];
  if (!needle.includes(FIELD_GAP)) {
    const { text, starts } = searchTexts(index);
    let position = 0;
    for (let at = text.indexOf(needle); at !== -1; at = text.indexOf(needle, starts[position]!)) {
      while (starts[position + 1]! <= at) position++;
      if (accept === null || accept(position)) positions.push(position);
      position++;
    }
    return positions;
  }
  const { settings, rows } = index;
  const fields = settings.searchFields.map((field) => settings.lookupNames(field));
  for (let position = 0; position < rows.length; position++) {
    const row = rows[position]!;
    if (fields.some((names) => lowerText(row, names).includes(needle)) && (accept === null || accept(position))) positions.push(position);
  }
  return positions;
}

/** The test of the filters, or null when none applies. */
function filterTest(index: RowsIndex, filters: JsonRecord): ((position: number) => boolean) | null {
  const { settings, rows } = index;
  const tests: ((row: GridRow) => boolean)[] = [];
  for (const [key, value] of Object.entries(filters)) {
    const column = settings.columns.find((c) => c.key === key);
    const wanted = displayText(value).toLowerCase();
    if (column === undefined || wanted === '') continue;
    const names = settings.lookupNames(column.displayKey !== '' ? column.displayKey : column.key);
    const operator = column.operator;
    tests.push((row) => {
      const text = lowerText(row, names);
      return operator === 'equals' ? text === wanted : operator === 'startsWith' ? text.startsWith(wanted) : text.includes(wanted);
    });
  }
  return tests.length === 0 ? null : (position) => tests.every((test) => test(rows[position]!));
}

// Whole numbers as plain digits (and empty texts) order by value exactly as the
// number-aware collator orders them, without its cost per comparison.
const PLAIN_WHOLE_NUMBER = /^(?:0|[1-9]\d{0,14})$/;
const plainOrder = (text: string): number => (text === '' ? -1 : Number(text));

/** The positions in a stable order by display text; "desc" negates the comparison, so equal rows keep their order either way. */
function sortPositions(index: RowsIndex, positions: number[], sortKey: string, direction: unknown): number[] {
  const names = index.settings.lookupNames(sortKey);
  const sign = direction === 'desc' ? -1 : 1;
  const texts = positions.map((position) => displayText(lookupValue(index.rows[position]!, names)));
  const order = positions.map((_, at) => at);
  if (texts.every((text) => text === '' || PLAIN_WHOLE_NUMBER.test(text))) {
    const values = texts.map(plainOrder);
    order.sort((a, b) => sign * (values[a]! - values[b]!) || a - b);
  } else {
    const { compare } = numericCollator();
    order.sort((a, b) => sign * compare(texts[a]!, texts[b]!) || a - b);
  }
  return order.map((at) => positions[at]!);
}

function groupRows(settings: GridSettings, rows: GridRow[]): GridRow[] {
  const names = settings.lookupNames(settings.groupBy);
  const groups = new Map<string, GridRow[]>();
  for (const row of rows) {
    const text = displayText(lookupValue(row, names));
    const key = text === '' ? '(empty)' : text;
    const members = groups.get(key);
    if (members) members.push(row);
    else groups.set(key, [row]);
  }
  const entries: GridRow[] = [];
  for (const [key, members] of groups) {
    entries.push({ $group: true, $groupKey: key, $groupLabel: `${key} (${members.length})` }, ...members);
  }
  return entries;
}

/** The positions that the search and filters keep, in the rows' own order; the row at `pinned` is never kept. */
function keptPositions(index: RowsIndex, pinned: number, searchText: string, filters: JsonRecord): number[] {
  const key = JSON.stringify([pinned, searchText, filters]);
  if (index.kept?.key === key) return index.kept.positions;
  const needle = searchText.trim().toLowerCase();
  const filter = filterTest(index, filters);
  const accept = pinned < 0 ? filter : (position: number): boolean => position !== pinned && (filter === null || filter(position));
  let positions: number[];
  if (needle !== '') positions = searchRows(index, needle, accept);
  else {
    positions = [];
    for (let position = 0; position < index.rows.length; position++) if (accept === null || accept(position)) positions.push(position);
  }
  index.kept = { key, positions };
  return positions;
}

/**
 * The rows searched, filtered, sorted and grouped. The row at `pinned` (the
 * one being created, else -1) is left out: it is drawn apart. A new search
 * keeps rows from the whole list's order when that is known; a new sort
 * orders the rows the search kept without searching again. Only a grouped
 * view lists its entries: otherwise a page takes its rows from the positions.
 */
function orderedView(index: RowsIndex, pinned: number, searchText: string, filters: JsonRecord, sortKey: string, direction: unknown): OrderedView {
  const { settings, rows } = index;
  const kept = keptPositions(index, pinned, searchText, filters);
  let positions = kept;
  if (sortKey !== '' && settings.columns.some((c) => c.key === sortKey && c.sortable)) {
    const orderKey = JSON.stringify([sortKey, direction]);
    const known = index.orders.get(orderKey);
    if (known?.inRowOrder) positions = kept;
    else if (known && kept.length === rows.length) positions = known.positions;
    else if (known) {
      const isKept = new Uint8Array(rows.length);
      for (const position of kept) isKept[position] = 1;
      positions = known.positions.filter((position) => isKept[position] === 1);
    } else {
      positions = sortPositions(index, kept, sortKey, direction);
      if (positions.length === rows.length) index.orders.set(orderKey, { positions, inRowOrder: positions.every((position, at) => position === at) });
    }
  }
  const entries = settings.groupBy !== '' ? groupRows(settings, positions.map((position) => rows[position]!)) : null;
  return { matched: positions.length, positions, entries };
}

/** The position of the row being created, else -1: it is drawn first on the current page, whatever the search, filters and sort. */
function positionInCreation(rows: GridRow[], creatingRowId: unknown): number {
  if (creatingRowId === null || creatingRowId === undefined) return -1;
  const wanted = toText(creatingRowId);
  return rows.findIndex((row) => Object.hasOwn(row, '$tempId') && toText(row.$tempId) === wanted);
}

/** The state with its view recomputed from its rows and view settings. */
export function computeView(settings: GridSettings, state: GridState): GridState {
  const searchText = typeof state.searchText === 'string' ? state.searchText : '';
  const pageSize = Math.max(1, toFiniteNumber(state.pageSize ?? settings.defaultPageSize, settings.defaultPageSize));
  const filters = activeFilters(state.filters);
  const index = rowsIndex(settings, Array.isArray(state.rows) ? state.rows : []);
  const pinned = positionInCreation(index.rows, state.creatingRowId);

  let view: OrderedView;
  if (settings.mode === 'client') {
    const sortKey = typeof state.sortKey === 'string' ? state.sortKey : settings.defaultSortKey;
    const direction = state.sortDirection ?? settings.defaultSortDirection;
    // Paging and editing keep the rows and the view settings: the ordered list is reused.
    const key = JSON.stringify([pinned, searchText, filters, sortKey, direction]);
    if (index.view?.key !== key) index.view = { key, ...orderedView(index, pinned, searchText, filters, sortKey, direction) };
    view = index.view;
    // A grid with a search box gets its search texts with its rows, so that
    // the first keystroke finds them made.
    if (settings.searchBox) searchTexts(index);
  } else {
    const entries = pinned >= 0 ? index.rows.filter((_, position) => position !== pinned) : index.rows;
    view = { matched: entries.length, positions: [], entries };
  }

  const { entries, positions } = view;
  const length = entries !== null ? entries.length : positions.length;
  const pageCount = Math.max(1, Math.ceil(length / pageSize));
  const pageIndex = Math.min(Math.max(0, toFiniteNumber(state.pageIndex ?? 0, 0)), pageCount - 1);
  const first = pageIndex * pageSize;
  const page = entries !== null ? entries.slice(first, first + pageSize) : positions.slice(first, first + pageSize).map((position) => index.rows[position]!);
  if (pinned >= 0) page.unshift(index.rows[pinned]!);
  const editing = state.editingRowId;
  const deleting = state.deletingRowId;
  const viewRows = page.map((row) => {
    if (row.$group === true) return row;
    const identity = rowIdentity(settings, row);
    return { ...row, $identity: identity, $isEditing: identity === editing, $isDeleting: identity === deleting };
  });
  const drawnApart = pinned >= 0 ? 1 : 0;
  return {
    ...state,
    searchText,
    pageSize,
    pageCount,
    pageIndex,
    pageNumber: pageIndex + 1,
    viewRows,
    rowCount: view.matched + drawnApart,
    viewCount: length + drawnApart,
    filters,
  };
}
