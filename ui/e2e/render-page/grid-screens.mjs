// Fixture screens of DataTables for the grid's browser tests and benchmark.
const items = (n) => Array.from({ length: n }, (_, i) => ({ id: i + 1, name: `item${i + 1}`, status: i < 2 ? '' : i % 2 ? 'open' : 'done', active: i % 3 === 0 }));

const columns = [
  { key: 'id', label: 'Id', sortable: false, identity: true },
  { key: 'name', label: 'Name', primary: true, editable: true, editor: { required: true } },
  {
    key: 'status',
    label: 'Status',
    editable: true,
    filter: { type: 'select', options: [{ value: 'open', label: 'Open' }, { value: 'done', label: 'Done' }] },
    editor: { type: 'select', options: [{ value: 3, label: 'Three' }, { value: 'open', label: 'Open' }] },
  },
  { key: 'active', label: 'Active', editable: true, editor: { type: 'checkbox' } },
];

export const previewGrid = (extra = {}) => ({
  type: 'DataTable',
  data: { source: 'preview-rows' },
  toolbar: { label: 'Items', search: true, create: true },
  rowsPerPage: 10,
  columns,
  query: { defaultSort: { key: 'id' } },
  edit: { createAction: 'addRow', updateAction: 'updateRow', deleteAction: 'deleteRow' },
  previewRows: items(23),
  ...extra,
});

export const previewScreen = { id: 'grid-preview', layout: previewGrid() };

export const twinScreen = {
  id: 'grid-twins',
  layout: { type: 'div', children: [previewGrid(), previewGrid({ toolbar: { label: 'Twin' } })] },
};

export const groupedScreen = { id: 'grid-grouped', layout: previewGrid({ query: { groupBy: 'status', defaultSort: { key: 'id' } } }) };

export const backendScreen = (source = 'rows') => ({
  id: 'grid-backend',
  layout: previewGrid({
    data: { source },
    query: { mode: 'backend' },
    previewRows: items(2),
    columns: [{ key: 'id', label: 'Id', identity: true }, { key: 'name', label: 'Name' }, { key: 'status', label: 'Status', filter: true }],
  }),
});

/** A client-mode grid of many rows with 8 columns, for the benchmark. */
export function benchGridScreen(n) {
  const rows = Array.from({ length: n }, (_, i) => ({
    id: i + 1,
    name: `item${i + 1}`,
    owner: `owner${i % 97}`,
    status: ['open', 'done', 'late'][i % 3],
    city: `city${i % 31}`,
    amount: (i * 7919) % 10007,
    code: `C${(i * 31) % 1000}`,
    note: i % 5 ? `note ${i}` : '',
  }));
  const keys = ['id', 'name', 'owner', 'status', 'city', 'amount', 'code', 'note'];
  return {
    rows,
    screen: {
      id: 'grid-bench',
      layout: {
        type: 'DataTable',
        data: { source: 'bench-rows' },
        toolbar: { search: true },
        rowsPerPage: 25,
        columns: keys.map((key) => ({ key, label: key })),
        query: { defaultSort: { key: 'id' } },
        previewRows: rows,
      },
    },
  };
}
