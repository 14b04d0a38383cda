// The table model the widget draws its body from: one accessor column per
// visible column and the core row model only, since the rows arrive already
// searched, filtered, sorted, grouped and paged by the grid engine.

import { createTable, getCoreRowModel, type ColumnDef, type Table, type TableOptionsResolved } from '@tanstack/table-core';
import type { GridModel } from '../../screen/runtime/grid/model';
import { rowValue, type GridView, type Row } from './grid-view';

function createTableModel(view: GridView, rows: Row[]): Table<Row> {
  const columns: ColumnDef<Row, unknown>[] = view.columns.map((column) => ({
    id: column.key,
    accessorFn: (row: Row) => rowValue(view, row, column.displayKey !== '' ? column.displayKey : column.key).value ?? '',
    header: column.label,
    enableSorting: false,
  }));
  const options: TableOptionsResolved<Row> = {
    data: rows,
    columns,
    getCoreRowModel: getCoreRowModel(),
    state: { columnPinning: { left: [], right: [] } },
    onStateChange: () => {},
    renderFallbackValue: '',
    // The rows arrive paged: a new page must not queue a reset of a page index the table never uses.
    autoResetAll: false,
  };
  const table = createTable(options);
  table.setOptions((previous) => ({ ...previous, state: { ...table.initialState, ...options.state } }));
  return table;
}

// One table per grid model: a new page or order only hands it new rows, and
// its columns and features are not set up again for every drawing.
const tables = new WeakMap<GridModel, Table<Row>>();

export function buildTableModel(view: GridView, rows: Row[]): Table<Row> {
  const table = tables.get(view.model);
  if (table === undefined) {
    const created = createTableModel(view, rows);
    tables.set(view.model, created);
    return created;
  }
  if (table.options.data !== rows) table.setOptions((previous) => ({ ...previous, data: rows }));
  return table;
}
