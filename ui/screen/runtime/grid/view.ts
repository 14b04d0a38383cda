// The view of a grid: the loaded rows searched, filtered, sorted, grouped
// (client mode) and paged into the view rows the widget draws.

import { isRecord, type JsonRecord } from '../../../client/base/json-record';
import { toFiniteNumber } from '../../language';
import { displayText, lookupField, lookupNames, rowIdentity, type GridRow, type GridSettings } from './settings';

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
const collator = new Intl.Collator(undefined, { numeric: true });

function lowerText(row: GridRow, names: readonly string[]): string {
  return displayText(lookupField(row, names).value).toLowerCase();
}

// The lower-cased search texts of each rows list, row by row and field by
// field, made when a search first needs them: every keystroke searches the
// same rows again.
const searchTexts = new WeakMap<unknown[], { settings: GridSettings; texts: (string | undefined)[] }>();

function searchRows(settings: GridSettings, rows: GridRow[], searchText: string, source: unknown[] | undefined): GridRow[] {
  const needle = searchText.trim().toLowerCase();
  if (needle === '') return rows;
  const fields = settings.searchFields.map((field) => lookupNames(settings, field));
  let cached = source ? searchTexts.get(source) : undefined;
  if (cached === undefined || cached.settings !== settings) {
    cached = { settings, texts: new Array<string | undefined>(rows.length * fields.length) };
    if (source) searchTexts.set(source, cached);
  }
  const { texts } = cached;
  return rows.filter((row, index) =>
    fields.some((names, field) => {
      const slot = index * fields.length + field;
      let text = texts[slot];
      if (text === undefined) texts[slot] = text = lowerText(row, names);
      return text.includes(needle);
    }),
  );
}

function filterRows(settings: GridSettings, rows: GridRow[], filters: JsonRecord): GridRow[] {
  const tests: ((row: GridRow) => boolean)[] = [];
  for (const [key, value] of Object.entries(filters)) {
    const column = settings.columns.find((c) => c.key === key);
    const wanted = displayText(value).toLowerCase();
    if (column === undefined || wanted === '') continue;
    const names = lookupNames(settings, column.displayKey !== '' ? column.displayKey : column.key);
    const operator = column.operator;
    tests.push((row) => {
      const text = lowerText(row, names);
      return operator === 'equals' ? text === wanted : operator === 'startsWith' ? text.startsWith(wanted) : text.includes(wanted);
    });
  }
  return tests.length === 0 ? rows : rows.filter((row) => tests.every((test) => test(row)));
}

// Whole numbers as plain digits (and empty texts) order by value exactly as the
// number-aware collator orders them, without its cost per comparison.
const PLAIN_WHOLE_NUMBER = /^(?:0|[1-9]\d{0,14})$/;
const plainOrder = (text: string): number => (text === '' ? -1 : Number(text));

/** A stable sort by display text; "desc" negates the comparison, so equal rows keep their order either way. */
function sortRows(settings: GridSettings, rows: GridRow[], sortKey: string, direction: unknown): GridRow[] {
  if (sortKey === '' || !settings.columns.some((c) => c.key === sortKey && c.sortable)) return rows;
  const names = lookupNames(settings, sortKey);
  const sign = direction === 'desc' ? -1 : 1;
  const keyed = rows.map((row, index) => ({ row, index, text: displayText(lookupField(row, names).value) }));
  if (keyed.every((entry) => entry.text === '' || PLAIN_WHOLE_NUMBER.test(entry.text))) {
    const numbered = keyed.map(({ row, index, text }) => ({ row, index, value: plainOrder(text) }));
    numbered.sort((a, b) => sign * (a.value - b.value) || a.index - b.index);
    return numbered.map((entry) => entry.row);
  }
  keyed.sort((a, b) => sign * collator.compare(a.text, b.text) || a.index - b.index);
  return keyed.map((entry) => entry.row);
}

function groupRows(settings: GridSettings, rows: GridRow[]): GridRow[] {
  const names = lookupNames(settings, settings.groupBy);
  const groups = new Map<string, GridRow[]>();
  for (const row of rows) {
    const text = displayText(lookupField(row, names).value);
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

// The last ordered view of each rows list (rows lists are never changed in place).
const orderedViews = new WeakMap<unknown[], { settings: GridSettings; key: string; matched: GridRow[]; entries: GridRow[] }>();

/** The state with its view recomputed from its rows and view settings. */
export function computeView(settings: GridSettings, state: GridState): GridState {
  const searchText = typeof state.searchText === 'string' ? state.searchText : '';
  const pageSize = Math.max(1, toFiniteNumber(state.pageSize ?? settings.defaultPageSize, settings.defaultPageSize));
  const filters = activeFilters(state.filters);
  const rows = (Array.isArray(state.rows) ? state.rows : []).filter(isRecord);

  let matched = rows;
  let entries = rows;
  if (settings.mode === 'client') {
    const sortKey = typeof state.sortKey === 'string' ? state.sortKey : settings.defaultSortKey;
    const direction = state.sortDirection ?? settings.defaultSortDirection;
    // Paging and editing keep the rows and the view settings: the ordered list is reused.
    const viewKey = JSON.stringify([searchText, filters, sortKey, direction]);
    const cached = Array.isArray(state.rows) ? orderedViews.get(state.rows) : undefined;
    if (cached && cached.settings === settings && cached.key === viewKey) {
      ({ matched, entries } = cached);
    } else {
      matched = filterRows(settings, searchRows(settings, rows, searchText, Array.isArray(state.rows) ? state.rows : undefined), filters);
      const sorted = sortRows(settings, matched, sortKey, direction);
      entries = settings.groupBy !== '' ? groupRows(settings, sorted) : sorted;
      if (Array.isArray(state.rows)) orderedViews.set(state.rows, { settings, key: viewKey, matched, entries });
    }
  }

  const pageCount = Math.max(1, Math.ceil(entries.length / pageSize));
  const pageIndex = Math.min(Math.max(0, toFiniteNumber(state.pageIndex ?? 0, 0)), pageCount - 1);
  const editing = state.editingRowId;
  const deleting = state.deletingRowId;
  const viewRows = entries.slice(pageIndex * pageSize, pageIndex * pageSize + pageSize).map((row) => {
    if (row.$group === true) return row;
    const identity = rowIdentity(settings, row);
    return { ...row, $identity: identity, $isEditing: identity === editing, $isDeleting: identity === deleting };
  });
  return {
    ...state,
    searchText,
    pageSize,
    pageCount,
    pageIndex,
    pageNumber: pageIndex + 1,
    viewRows,
    rowCount: matched.length,
    viewCount: entries.length,
    filters,
  };
}
