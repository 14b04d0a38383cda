// The table model the widget draws its body from: one accessor column per
// visible column and the core row model only, since the rows arrive already
// searched, filtered, sorted, grouped and paged by the grid engine.

import { createTable, getCoreRowModel, type ColumnDef, type Table, type TableOptionsResolved } from '@tanstack/table-core';
import { rowValue, type GridView, type Row } from './grid-view';

export function buildTableModel(view: GridView, rows: Row[]): Table<Row> {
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
  };
  const table = createTable(options);
  table.setOptions((previous) => ({ ...previous, state: { ...table.initialState, ...options.state } }));
  return table;
}
