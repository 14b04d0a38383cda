// The rows of a DataTable's body as the component draws them: one value per
// row with its key, state and cells (text and classes) worked out here once.
// The component keys its row elements by `slot`. A row that stays on the page
// keeps its slot, so its elements, and while its record and state are the same
// it keeps its value too, which redraws nothing. A row new to the page takes
// the slot of a row that left, so a new page or order rewrites the texts of
// elements already there instead of building rows afresh.

import { tableCellClass, tableRowClass } from '../../pack/table';
import { cellText, isDeleting, isEditing, isGroupRow, rowIdentity, widthStyle, type GridView, type Row, type ViewColumn } from './grid-view';
import { toText } from '../../screen/language';
import type { JsonRecord } from '../../client/base/json-record';

/** How a cell is drawn: its text alone, its text as a link, or the column's editor. */
export type CellKind = 'text' | 'link' | 'editor';

export interface BodyCell {
  readonly column: ViewColumn;
  readonly kind: CellKind;
  readonly text: string;
  /** The cell's classes; an editor's cell is drawn by the table's cell part, which adds them. */
  readonly class: string;
  readonly style: string | undefined;
}

export interface BodyRow {
  /** Unique among the drawn rows: the row's identity, a group's key. */
  readonly key: string;
  /** The row elements it is drawn into, unique among the drawn rows. */
  readonly slot: number;
  readonly row: Row;
  readonly group: boolean;
  /** A group row's text, across the whole row. */
  readonly label: string;
  readonly editing: boolean;
  readonly deleting: boolean;
  /** Where a click on the row leads, "" for nowhere. */
  readonly route: string;
  readonly class: string;
  /** Every cell shows its text alone: the row needs no editor or link. */
  readonly plain: boolean;
  readonly cells: readonly BodyCell[];
}

/** A drawing of the body: its rows, the view they were drawn for, and the next slot never used. */
export interface BodyDrawing {
  readonly view: GridView;
  readonly rows: readonly BodyRow[];
  readonly slots: number;
}

/** The classes of a view's cells and rows, worked out once per view rather than once per cell. */
interface ViewClasses {
  readonly text: ReadonlyMap<ViewColumn, string>;
  readonly control: string;
  readonly style: ReadonlyMap<ViewColumn, string | undefined>;
  readonly linkRow: string;
  readonly plainRow: string;
  readonly groupRow: string;
  readonly groupCell: string;
}

const textClass = (column: ViewColumn): string => (column.strong ? 'font-medium text-[var(--app-text)]' : 'text-[var(--app-text-soft)]');

const classesOfView = new WeakMap<GridView, ViewClasses>();

function viewClasses(view: GridView): ViewClasses {
  let classes = classesOfView.get(view);
  if (classes === undefined) {
    classes = {
      text: new Map(view.columns.map((column) => [column, tableCellClass(textClass(column))])),
      control: tableCellClass(),
      style: new Map(view.columns.map((column) => [column, widthStyle(column)])),
      linkRow: tableRowClass('cursor-pointer hover:bg-[var(--app-surface-muted-bg)]'),
      plainRow: tableRowClass(),
      groupRow: tableRowClass('bg-[var(--app-surface-muted-bg)]'),
      groupCell: tableCellClass('text-xs font-bold uppercase'),
    };
    classesOfView.set(view, classes);
  }
  return classes;
}

/** The classes of a group row's one cell, across the whole row. */
export const groupCellClass = (view: GridView): string => viewClasses(view).groupCell;

// Rows are never changed in place, but each drawing gets new records: the same
// fields with the same values are the same row.
function sameRecord(a: Row, b: Row): boolean {
  if (a === b) return true;
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  for (const key of keys) if (!Object.hasOwn(b, key) || !Object.is(a[key], b[key])) return false;
  return true;
}

function drawRow(view: GridView, classes: ViewClasses, key: string, slot: number, row: Row, editing: boolean, deleting: boolean): BodyRow {
  if (isGroupRow(row)) {
    return { key, slot, row, group: true, label: toText(row.$groupLabel), editing: false, deleting: false, route: '', class: classes.groupRow, plain: true, cells: [] };
  }
  const route = editing || deleting ? '' : view.rowRoute;
  const cells = view.columns.map((column): BodyCell => {
    const kind: CellKind = editing && column.editable ? 'editor' : column.route !== '' ? 'link' : 'text';
    return { column, kind, text: kind === 'editor' ? '' : cellText(view, row, column), class: kind === 'text' ? classes.text.get(column)! : classes.control, style: classes.style.get(column) };
  });
  return {
    key,
    slot,
    row,
    group: false,
    label: '',
    editing,
    deleting,
    route,
    class: route !== '' ? classes.linkRow : classes.plainRow,
    plain: cells.every((cell) => cell.kind === 'text'),
    cells,
  };
}

interface RowPlace {
  readonly key: string;
  readonly row: Row;
  readonly editing: boolean;
  readonly deleting: boolean;
}

/**
 * The body's rows for `rows` under `state`, from `previous` (the last
 * drawing): a row already drawn keeps its slot, and its value while its
 * record, editing and deleting state are the same; the others take the slots
 * of rows that left, in order, then new ones. A key that comes twice gets its
 * place among its twins added, so keys stay unique.
 */
export function drawBody(view: GridView, rows: readonly Row[], state: JsonRecord, previous: BodyDrawing | undefined): BodyDrawing {
  const classes = viewClasses(view);
  const last = new Map<string, BodyRow>();
  if (previous !== undefined && previous.view === view) for (const row of previous.rows) last.set(row.key, row);
  const seen = new Map<string, number>();
  const places = rows.map((row): RowPlace => {
    const identity = isGroupRow(row) ? `group:${toText(row.$groupKey ?? row.$groupLabel)}` : `row:${rowIdentity(view, row)}`;
    const twins = seen.get(identity) ?? 0;
    seen.set(identity, twins + 1);
    return { key: twins === 0 ? identity : `${identity}#${twins}`, row, editing: isEditing(view, row, state), deleting: isDeleting(view, row, state) };
  });
  const staying = new Set(places.filter((place) => last.has(place.key)).map((place) => place.key));
  const free = [...last.values()].filter((row) => !staying.has(row.key)).map((row) => row.slot);
  let slots = previous !== undefined && previous.view === view ? previous.slots : 0;
  let freed = 0;
  const drawn = places.map(({ key, row, editing, deleting }) => {
    const before = last.get(key);
    if (before === undefined) return drawRow(view, classes, key, freed < free.length ? free[freed++]! : slots++, row, editing, deleting);
    if (before.editing === editing && before.deleting === deleting && sameRecord(before.row, row)) return before;
    return drawRow(view, classes, key, before.slot, row, editing, deleting);
  });
  return { view, rows: drawn, slots };
}
