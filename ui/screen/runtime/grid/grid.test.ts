import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { parseAppConfig } from '../../layout/parse-app-config';
import { createPageState, type PageState } from '../../../client/page/page-state';
import { installFakeHost, type FakeHost, type FakeHostOptions } from '../../../test/fake-host';
import { runScreenActions, type ScreenActionInputs } from '../screen-actions';
import { createRuntimeState, type RuntimeState } from '../state-store';
import { gridStep, widgetGridStep } from '../grid-step';
import { gridSettings, normaliseRow, rowIdentity } from './settings';
import { computeView } from './view';

const config = parseAppConfig({
  app: { name: 'Test' },
  routes: [{ path: '/', screenId: 'home' }],
  screens: ['home.screen.json', 'config-error.screen.json', 'resource-error.screen.json'],
  actions: [
    { id: 'addRow', kind: 'runtime' },
    { id: 'updateRow', kind: 'runtime' },
    { id: 'deleteRow', kind: 'runtime' },
  ],
});

type Row = Record<string, unknown>;
const items = (n: number): Row[] => Array.from({ length: n }, (_, i) => ({ id: i + 1, name: `item${i + 1}`, status: i % 2 ? 'open' : 'done' }));

const baseGrid = (extra: Row = {}): Row => ({
  type: 'DataTable',
  data: { source: 'rows' },
  rowsPerPage: 10,
  keyField: 'id',
  columns: [
    { key: 'id', label: 'Id', identity: true },
    { key: 'name', label: 'Name', editable: true, editor: { required: true } },
    { key: 'status', label: 'Status', filter: { type: 'select' } },
  ],
  ...extra,
});

let host: FakeHost | undefined;
let local: RuntimeState;
let page: PageState;
const withHost = (options: FakeHostOptions = {}): FakeHost => {
  host = installFakeHost(options);
  page = createPageState();
  return host;
};
const inputs = (): ScreenActionInputs => ({ page, config, runtimeState: local, globalRuntimeState: local, params: {} });
const grid = () => local.get().grid_rows as Row;
const run = (g: Row, command: string, fields: Row = {}) =>
  runScreenActions([{ kind: 'data-grid', command, target: 'grid_rows', grid: g, ...fields }], inputs());
const send = (g: Row, command: string, fields: Row = {}) => runScreenActions([widgetGridStep(command, 'grid_rows', g, fields)], inputs());
const names = () => (grid().viewRows as Row[]).map((r) => r.name ?? r.$groupLabel);
const queries = () => host!.calls.filter((c) => c.command === 'query_resource').map((c) => c.args!);
const actions = () => host!.calls.filter((c) => c.command === 'run_app_action' && c.args!.actionId !== 'log').map((c) => c.args!);

beforeEach(() => {
  local = createRuntimeState({ global: 1 });
  page = createPageState();
});
afterEach(() => {
  host?.uninstall();
  host = undefined;
});

describe('grid view', () => {
  it('pages preview rows and clamps pages to the ones that exist', async () => {
    const g = baseGrid({ previewRows: items(23) });
    await run(g, 'load');
    expect(grid()).toMatchObject({ rowCount: 23, pageCount: 3, pageNumber: 1, pageIndex: 0, loading: false, error: '', sourceLabel: 'preview' });
    await run(g, 'page', { value: { '+': [{ var: 'grid_rows.pageIndex' }, 1] } });
    await run(g, 'page', { value: 9 });
    expect(grid()).toMatchObject({ pageNumber: 3 });
    expect(names()).toEqual(['item21', 'item22', 'item23']);
    await run(g, 'page', { value: 'x' });
    expect(grid().pageIndex).toBe(2);
    await run(g, 'page-size', { value: '25' });
    expect(grid()).toMatchObject({ pageSize: 25, pageCount: 1, pageNumber: 1 });
  });

  it('searches, filters, sorts by number-aware text and flips the direction', async () => {
    const g = baseGrid({ previewRows: [...items(12), { id: 13, name: 'Abacus', status: 'open' }] });
    await run(g, 'load');
    expect(names().slice(0, 3)).toEqual(['item1', 'item2', 'item3']);
    await run(g, 'search', { value: ' AB ' });
    expect(grid()).toMatchObject({ rowCount: 1, searchText: ' AB ' });
    await run(g, 'search', { value: 42 });
    expect(grid()).toMatchObject({ rowCount: 13, searchText: '' });
    await run(g, 'sort', { column: 'name' });
    expect(grid()).toMatchObject({ sortKey: 'name', sortDirection: 'asc' });
    expect(names().slice(0, 4)).toEqual(['Abacus', 'item1', 'item2', 'item3']);
    await run(g, 'sort', { column: 'name' });
    expect(grid().sortDirection).toBe('desc');
    expect(names().slice(0, 3)).toEqual(['item12', 'item11', 'item10']);
    await run(g, 'sort', { column: 'name' });
    expect(grid().sortDirection).toBe('asc');

    await run(g, 'filter', { column: 'status', value: 'OPEN' });
    expect(grid()).toMatchObject({ rowCount: 7, filters: { status: 'OPEN' } });
    await run(g, 'filter', { column: 'status', value: '' });
    expect(grid()).toMatchObject({ rowCount: 13, filters: {} });
    await run(g, 'filter', { value: 'open' });
    expect(grid().rowCount).toBe(13);
  });

  it('keeps equal rows in their order both ways, and skips unsortable columns', () => {
    const g = baseGrid({ columns: [{ key: 'id' }, { key: 'name' }, { key: 'rank', sortable: false }] });
    const settings = gridSettings(g);
    const rows = [
      { id: 1, name: 'b' },
      { id: 2, name: 'a' },
      { id: 3, name: 'b' },
      { id: 4, name: 'a' },
    ];
    const order = (sortKey: string, sortDirection: string) =>
      (computeView(settings, { rows, sortKey, sortDirection }).viewRows as Row[]).map((r) => r.id);
    expect(order('name', 'asc')).toEqual([2, 4, 1, 3]);
    expect(order('name', 'desc')).toEqual([1, 3, 2, 4]);
    expect(order('rank', 'desc')).toEqual([1, 2, 3, 4]);
  });

  it.each([
    ['whole numbers and empty values', [10, '', 2, 0, 2, 100, '']],
    ['numbers beside words', [10, 'b2', 2, 'b10', '', 7]],
    ['negative, decimal and zero-led numbers', [-5, 3, '007', 7, 2.5, 10]],
  ])('orders %s as the number-aware text comparison does, stable both ways', (_, values) => {
    const g = baseGrid({ columns: [{ key: 'id' }, { key: 'amount' }] });
    const settings = gridSettings(g);
    const rows = values.map((amount, index) => ({ id: index + 1, amount }));
    const collator = new Intl.Collator(undefined, { numeric: true });
    for (const sortDirection of ['asc', 'desc']) {
      const sign = sortDirection === 'desc' ? -1 : 1;
      const expected = [...rows].sort((a, b) => sign * collator.compare(String(a.amount), String(b.amount)) || a.id - b.id).map((r) => r.id);
      const view = computeView(settings, { rows, sortKey: 'amount', sortDirection, pageSize: 50 });
      expect((view.viewRows as Row[]).map((r) => r.id)).toEqual(expected);
    }
  });

  it('makes its number-aware collator on the first sort by text, not when the page loads', async () => {
    vi.resetModules();
    const Real = Intl.Collator;
    const made = vi.spyOn(Intl, 'Collator').mockImplementation(function (this: unknown, ...args: ConstructorParameters<typeof Intl.Collator>) {
      return new Real(...args);
    } as unknown as typeof Intl.Collator);
    try {
      const fresh = await import('./view');
      const settingsOf = (await import('./settings')).gridSettings;
      expect(made).not.toHaveBeenCalled();
      const settings = settingsOf(baseGrid({ columns: [{ key: 'id' }, { key: 'name' }] }));
      const rows = [{ id: 1, name: 'b10' }, { id: 2, name: 'b2' }];
      for (const sortDirection of ['asc', 'desc']) fresh.computeView(settings, { rows, sortKey: 'name', sortDirection, pageSize: 50 });
      expect(made).toHaveBeenCalledTimes(1);
    } finally {
      made.mockRestore();
    }
  });

  it.each([
    ['the search alone', 'a', {}, null, [1, 3, 4, 5]],
    ['the search and a filter', 'a', { status: 'open' }, null, [3, 5]],
    ['the search, leaving out the row being created', 'a', {}, 't4', [4, 1, 3, 5]],
    ['the search and a filter, leaving out the row being created', 'a', { status: 'open' }, 't5', [5, 3]],
    ['a filter alone, leaving out the row being created', '', { status: 'done' }, 't4', [4, 1, 2]],
  ])('keeps the rows of %s, the row being created drawn first', (_, searchText, filters, creatingRowId, ids) => {
    const settings = gridSettings(baseGrid({ columns: [{ key: 'id' }, { key: 'name' }, { key: 'status', filter: true }] }));
    const rows = [
      { id: 1, name: 'alpha', status: 'done' },
      { id: 2, name: 'bee', status: 'done' },
      { id: 3, name: 'gamma', status: 'open' },
      { id: 4, name: 'delta', status: 'done', $tempId: 't4' },
      { id: 5, name: 'kappa', status: 'open', $tempId: 't5' },
    ];
    expect((computeView(settings, { rows, searchText, filters, creatingRowId }).viewRows as Row[]).map((r) => r.id)).toEqual(ids);
  });

  it('searches the same rows again with each new text', () => {
    const settings = gridSettings(baseGrid({ columns: [{ key: 'id' }, { key: 'name' }] }));
    const rows = [
      { id: 1, name: 'Alpha' },
      { id: 2, name: 'beta' },
      { id: 3, name: 'ALPS' },
    ];
    const found = (searchText: string) => (computeView(settings, { rows, searchText }).viewRows as Row[]).map((r) => r.id);
    expect(found('al')).toEqual([1, 3]);
    expect(found('alp')).toEqual([1, 3]);
    expect(found('b')).toEqual([2]);
    expect(found('3')).toEqual([3]);
    expect(computeView(settings, { rows: [...rows, { id: 4, name: 'alto' }], searchText: 'al' }).rowCount).toBe(3);
    const sorted = (searchText: string, sortDirection: string) =>
      (computeView(settings, { rows, searchText, sortKey: 'name', sortDirection }).viewRows as Row[]).map((r) => r.id);
    expect(sorted('al', 'desc')).toEqual([3, 1]);
    expect(sorted('', 'desc')).toEqual([2, 3, 1]);
    expect(sorted('a', 'desc')).toEqual([2, 3, 1]);
    expect(sorted('b', 'asc')).toEqual([2]);
  });

  it.each([
    ['rows already in the order, ascending', [1, 2, 3, 4], 'asc', [2, 3]],
    ['rows already in the order, descending', [1, 2, 3, 4], 'desc', [3, 2]],
    ['rows out of the order, ascending', [4, 2, 3, 1], 'asc', [2, 3]],
    ['rows out of the order, descending', [4, 2, 3, 1], 'desc', [3, 2]],
  ])('a search after the whole list was ordered keeps that order: %s', (_, ids, sortDirection, found) => {
    const settings = gridSettings(baseGrid({ columns: [{ key: 'id' }, { key: 'name' }] }));
    const rows = ids.map((id) => ({ id, name: id === 2 || id === 3 ? `match${id}` : `other${id}` }));
    const view = (searchText: string) => (computeView(settings, { rows, searchText, sortKey: 'id', sortDirection }).viewRows as Row[]).map((r) => r.id);
    expect(view('')).toEqual([...ids].sort((a, b) => (sortDirection === 'asc' ? a - b : b - a)));
    expect(view('match')).toEqual(found);
  });

  it.each([
    ['within one field', 'pha', [1]],
    ['never across two fields', 'ab', []],
    ['across two fields, with the character kept between them', 'a\u0000b', []],
    ['a field holding that character', 'x\u0000y', [2]],
    ['booleans by their shown text', 'yes', [1]],
    ['each field lower-cased apart', 'ς', [2]],
    ['never across two rows', 'no3', []],
    ['to the end of a row whose lower case is longer', 'late', [3]],
    ['a field whose lower case is longer', 'i\u0307i\u0307', [3]],
  ])('searches %s', (_, searchText, ids) => {
    const settings = gridSettings(baseGrid({ toolbar: { search: true }, columns: [{ key: 'id' }, { key: 'name' }, { key: 'code' }, { key: 'on' }] }));
    const rows = [
      { id: 1, name: 'alpha', code: 'beta', on: true },
      { id: 2, name: 'x\u0000y ΑΣ', code: 'Σ', on: false },
      { id: 3, name: 'İİİİİİİİ', code: 'x', on: 'late' },
    ];
    expect((computeView(settings, { rows, searchText }).viewRows as Row[]).map((r) => r.id)).toEqual(ids);
  });

  it('searches and sorts by the field the table shows when a row has it under two letter cases', () => {
    const settings = gridSettings(baseGrid({ columns: [{ key: 'id' }, { key: 'name' }] }));
    const rows = [
      { id: 1, NAME: 'zed', name: 'abe' },
      { id: 2, name: 'bob' },
    ];
    expect((computeView(settings, { rows, searchText: 'abe' }).viewRows as Row[]).map((r) => r.id)).toEqual([1]);
    expect((computeView(settings, { rows, sortKey: 'name', sortDirection: 'desc' }).viewRows as Row[]).map((r) => r.id)).toEqual([2, 1]);
  });

  it('groups by a field with "(empty)" groups and header rows that count toward paging', async () => {
    const g = baseGrid({
      query: { groupBy: 'team', defaultSort: { key: 'id' } },
      previewRows: [
        { id: 1, name: 'a', team: 'red' },
        { id: 2, name: 'b' },
        { id: 3, name: 'c', team: 'red' },
        { id: 4, name: 'd', team: '' },
      ],
    });
    await run(g, 'load');
    expect(names()).toEqual(['red (2)', 'a', 'c', '(empty) (2)', 'b', 'd']);
    expect(grid()).toMatchObject({ rowCount: 4, viewCount: 6 });
    expect((grid().viewRows as Row[])[0]).toEqual({ $group: true, $groupKey: 'red', $groupLabel: 'red (2)' });
  });

  it.each([
    ['the identity key', baseGrid(), { id: 7, name: 'x' }, '7'],
    ['a temporary id first', baseGrid(), { $tempId: 'new-1', id: 7 }, 'new-1'],
    ['the identity key under another case', baseGrid(), { ID: 8 }, '8'],
    ['the columns joined', baseGrid({ keyField: undefined, columns: [{ key: 'a' }, { key: 'b' }] }), { a: 1, c: 2 }, '1|'],
    ['the JSON text without columns', { data: { source: 'rows' } }, { a: 1, $identity: 'x' }, '{"a":1}'],
  ])('identity: %s', (_name, g, row, identity) => {
    expect(rowIdentity(gridSettings(g as Row), row)).toBe(identity);
  });

  it('fills a column missing under its own key in a copy, leaving the loaded row alone, and keeps a complete row as it is', () => {
    const settings = gridSettings(baseGrid());
    const complete = { id: 1, name: 'a', status: 'open' };
    const lacking = Object.freeze({ id: 2, NAME: 'b', status: 'done' });
    expect(normaliseRow(settings, complete)).toBe(complete);
    expect(normaliseRow(settings, lacking)).toEqual({ id: 2, NAME: 'b', name: 'b', status: 'done' });
    expect(lacking).toEqual({ id: 2, NAME: 'b', status: 'done' });
  });
});

describe('grid loads', () => {
  it('answers null with preview rows, [] with nothing, and a failure with preview rows and its text', async () => {
    const g = baseGrid({ previewRows: items(2) });
    await run(g, 'load');
    expect(grid().rowCount).toBe(2);

    withHost({ answers: { query_resource: [] } });
    await run(g, 'refresh');
    expect(grid()).toMatchObject({ rowCount: 0, sourceLabel: 'runtime' });

    withHost({ failures: { query_resource: 'database locked' } });
    await run(g, 'load');
    expect(grid()).toMatchObject({ rowCount: 2, error: 'Could not load grid data.', sourceLabel: 'preview', loading: false });
  });

  it('queries with the columns, the sort before the load, auth, and fills columns from other cases and aliases', async () => {
    withHost({ answers: { query_resource: [{ ID: 1, NAME: 'Ann', state: 'open' }] } });
    const g = baseGrid({
      data: { source: 'rows', params: { team: '${state.team}', list: [1] } },
      columns: [{ key: 'id', identity: true }, { key: 'name', displayKey: 'label' }, { key: 'status', aliases: ['state'] }],
    });
    local.set({ team: 5, grid_rows: { sortKey: 'name', sortDirection: 'desc' } });
    await run(g, 'load');
    expect(queries()[0]).toMatchObject({
      resourceId: 'rows',
      columns: ['id', 'name', 'label', 'status', 'state'],
      sort: { key: 'name', direction: 'desc' },
      params: { team: 5, list: null, auth: { team: 5 } },
    });
    expect((grid().rows as Row[])[0]).toEqual({ ID: 1, NAME: 'Ann', state: 'open', id: 1, name: 'Ann', status: 'open' });
  });

  it('sends the backend parameters, drops cleared filters and reloads after view commands', async () => {
    withHost({ answers: { query_resource: items(3) } });
    const g = baseGrid({ query: { mode: 'backend' } });
    await run(g, 'load');
    await send(g, 'filter', { column: 'status', value: 'open' });
    await run(g, 'search', { value: 'ab' });
    expect(queries().at(-1)!.params).toMatchObject({ _search: 'ab', _pageIndex: 0, _pageSize: 10, _sortKey: 'id', _sortDirection: 'asc', _filter_status: 'open' });
    await send(g, 'filter', { column: 'status', value: '' });
    expect(queries().at(-1)!.params).not.toHaveProperty('_filter_status');
    // Backend rows are shown as they came: no search or filter here.
    expect(grid().rowCount).toBe(3);
  });

  it('lets only the newest of overlapping loads write its answer', async () => {
    const answers: ((rows: Row[]) => void)[] = [];
    withHost({ answers: { query_resource: () => new Promise((resolve) => answers.push(resolve)) } });
    const g = baseGrid({ query: { mode: 'backend' } });
    const first = run(g, 'search', { value: 'a' });
    await new Promise((r) => setTimeout(r, 0));
    const second = run(g, 'search', { value: 'ab' });
    await new Promise((r) => setTimeout(r, 0));
    answers[1]!([{ id: 2, name: 'ab' }]);
    await second;
    answers[0]!([{ id: 1, name: 'a' }]);
    await first;
    expect(grid()).toMatchObject({ searchText: 'ab', loading: false });
    expect(names()).toEqual(['ab']);
  });

  it('loads editor options from their source with the host, keeping static ones on failure', async () => {
    withHost({
      answers: {
        query_resource: (args: Row) => {
          if (args.resourceId === 'teams') return [{ code: 3, title: 'Blue' }, { code: [1], title: true }];
          if (args.resourceId === 'broken') throw 'no table';
          return [];
        },
      },
    });
    const g = baseGrid({
      columns: [
        { key: 'team', editor: { type: 'select', optionsSource: { source: 'teams', valueKey: 'code', labelKey: 'title' } } },
        { key: 'kind', editor: { options: [{ label: 'A', value: 'a' }], optionsSource: { source: 'broken', valueKey: 'v', labelKey: 'l' } } },
      ],
    });
    await run(g, 'load');
    expect(grid().editorOptions).toEqual({
      team: [{ label: 'Blue', value: 3 }, { label: 'Yes', value: null }],
      kind: [{ label: 'A', value: 'a' }],
    });
    expect(queries().find((q) => q.resourceId === 'teams')).toMatchObject({ columns: ['code', 'title'], params: {} });
  });
});

describe('grid editing', () => {
  const editGrid = (extra: Row = {}) =>
    baseGrid({
      edit: { createAction: 'addRow', updateAction: 'updateRow', deleteAction: 'deleteRow', createDefaults: { status: 'open' } },
      columns: [
        { key: 'id', label: 'Id', identity: true },
        { key: 'name', label: 'Name', editable: true, editor: { required: true } },
        { key: 'note', editable: true, editor: { requiredOnCreate: true } },
        { key: 'done', label: 'Done', editable: true, editor: { type: 'checkbox' } },
        { key: 'team', displayKey: 'teamName', editable: true, editor: { type: 'select', options: [{ label: 'Three', value: 3 }] } },
      ],
      previewRows: items(3),
      ...extra,
    });

  it('creates rows first in edit with distinct temporary ids and "No" in checkbox columns', async () => {
    const g = editGrid();
    await run(g, 'load');
    await run(g, 'search', { value: 'item2' });
    await run(g, 'create-row');
    await run(g, 'create-row');
    const rows = grid().rows as Row[];
    expect(rows[0]).toMatchObject({ id: '', status: 'open', name: '', done: 'No', team: '' });
    expect(rows[0]!.$tempId).toMatch(/^new-\d+$/);
    expect(rows[1]!.$tempId).not.toBe(rows[0]!.$tempId);
    expect(grid()).toMatchObject({ searchText: '', editingRowId: rows[0]!.$tempId, creatingRowId: rows[0]!.$tempId, draftRow: rows[0] });
    expect((grid().viewRows as Row[])[0]).toMatchObject({ $isEditing: true, $identity: rows[0]!.$tempId });
  });

  it('draws a new row first on the page in view whatever the sort and filters, then files it in its sorted place once saved', async () => {
    const g = editGrid({ previewRows: items(23) });
    await run(g, 'load');
    await run(g, 'sort', { column: 'id' });
    await run(g, 'page', { value: 1 });
    const ids = () => (grid().viewRows as Row[]).map((r) => r.id);
    expect(ids()).toEqual([13, 12, 11, 10, 9, 8, 7, 6, 5, 4]);

    await run(g, 'create-row');
    const created = (grid().viewRows as Row[])[0]!;
    expect(created).toMatchObject({ id: '', $isEditing: true, $identity: grid().creatingRowId });
    expect(ids().slice(1)).toEqual([13, 12, 11, 10, 9, 8, 7, 6, 5, 4]);
    expect(grid()).toMatchObject({ pageIndex: 1, pageCount: 3, rowCount: 24 });
    // Neither a filter it fails nor another page hides it while it is being made.
    await send(g, 'filter', { column: 'name', value: 'item1' });
    expect((grid().viewRows as Row[])[0]).toMatchObject({ $isEditing: true, id: '' });
    await send(g, 'filter', { column: 'name', value: '' });
    await run(g, 'page', { value: 2 });
    expect(ids()).toEqual(['', 3, 2, 1]);

    await send(g, 'set-draft', { column: 'name', value: 'New' });
    await send(g, 'set-draft', { column: 'note', value: 'n' });
    await send(g, 'save-row', { row: created });
    // Saved, its empty id sorts last in descending order.
    expect(grid()).toMatchObject({ creatingRowId: null, rowCount: 24, pageCount: 3 });
    expect(ids()).toEqual([3, 2, 1, '']);
    await run(g, 'page', { value: 0 });
    expect(ids()[0]).toBe(23);
  });

  it('checks required fields with the exact texts, and a draft edit clears the mark', async () => {
    const g = editGrid();
    await run(g, 'load');
    await run(g, 'create-row');
    const row = (grid().viewRows as Row[])[0]!;
    await send(g, 'save-row', { row });
    expect(grid()).toMatchObject({ invalidFields: ['name', 'note'], error: 'Please fill in all required fields.' });
    await send(g, 'set-draft', { column: 'name', value: 'Ann' });
    expect(grid()).toMatchObject({ invalidFields: ['note'], error: '' });
    await send(g, 'save-row', { row });
    expect(grid()).toMatchObject({ invalidFields: ['note'], error: 'Field is required.' });
    await send(g, 'set-draft', { column: 'note', value: { a: 1 } });
    expect((grid().draftRow as Row).note).toBeNull();

    await run(g, 'cancel-edit');
    await send(g, 'start-edit', { row: (grid().viewRows as Row[])[0] });
    await send(g, 'set-draft', { column: 'name', value: '  ' });
    await send(g, 'save-row', { row: (grid().viewRows as Row[])[0] });
    expect(grid()).toMatchObject({ invalidFields: ['name'], error: 'Name is required.' });
  });

  it('stores a select choice with its option label, or the raw value when nothing matches', async () => {
    const g = editGrid();
    await run(g, 'load');
    await send(g, 'start-edit', { row: (grid().viewRows as Row[])[0] });
    await send(g, 'set-select-draft', { column: 'team', value: '3' });
    expect(grid().draftRow).toMatchObject({ team: 3, teamName: 'Three' });
    await send(g, 'set-select-draft', { column: 'team', value: '9' });
    expect(grid().draftRow).toMatchObject({ team: '9', teamName: 'Three' });
    await send(g, 'set-select-draft', { column: 'nope', value: '9' });
    expect(grid().draftRow).not.toHaveProperty('nope');
  });

  it('edits and deletes only the rows on screen without the host', async () => {
    const g = editGrid();
    await run(g, 'load');
    await run(g, 'create-row');
    await send(g, 'set-draft', { column: 'name', value: 'New' });
    await send(g, 'set-draft', { column: 'note', value: 'n' });
    await send(g, 'save-row', { row: (grid().viewRows as Row[])[0] });
    expect(grid()).toMatchObject({ error: 'Preview edit only. Saving requires the host runtime.', editingRowId: null, creatingRowId: null, draftRow: {} });
    expect((grid().rows as Row[])[0]).toMatchObject({ name: 'New', note: 'n' });

    const first = (grid().viewRows as Row[]).find((r) => r.id === 1)!;
    await send(g, 'request-delete', { row: first });
    expect(grid().deletingRowId).toBe('1');
    await run(g, 'cancel-delete');
    expect(grid().deletingRowId).toBeNull();
    await send(g, 'confirm-delete', { row: first });
    expect(grid()).toMatchObject({ error: 'Preview delete only. Deleting requires the host runtime.', rowCount: 3 });

    await run(g, 'create-row');
    await run(g, 'cancel-edit');
    await send(g, 'start-edit', { row: (grid().viewRows as Row[])[0] });
    await run(g, 'cancel-edit');
    expect(grid().rowCount).toBe(3);
  });

  it('saves through the create action with the temporary id and auth, then reloads; a failed delete keeps its confirmation', async () => {
    const fake = withHost({
      answers: {
        query_resource: items(2),
        run_app_action: (args: Row) => {
          if (args.actionId === 'deleteRow') throw 'row is locked';
          return { lastInsertId: 5, rows: [], rowsAffected: 1 };
        },
      },
    });
    local.set({ authContext: { user: 'ann' } });
    const g = editGrid();
    await run(g, 'load');
    await run(g, 'create-row');
    await send(g, 'set-draft', { column: 'name', value: '${global.authContext}' });
    await send(g, 'set-draft', { column: 'note', value: 'n' });
    await send(g, 'save-row', { row: (grid().viewRows as Row[])[0] });
    const params = actions()[0]!.params as Row;
    expect(actions()[0]!.actionId).toBe('addRow');
    expect(params).toMatchObject({ name: '${global.authContext}', note: 'n', auth: { user: 'ann' }, authContext: { user: 'ann' } });
    expect(params.$tempId).toMatch(/^new-\d+$/);
    expect(queries()).toHaveLength(2);
    expect(grid()).toMatchObject({ editingRowId: null, creatingRowId: null, rowCount: 2, error: '' });

    const row = (grid().viewRows as Row[])[0]!;
    await send(g, 'request-delete', { row });
    await send(g, 'confirm-delete', { row });
    expect(grid()).toMatchObject({ error: 'Could not delete row.', deletingRowId: '1', rowCount: 2 });
    expect(fake.logEntries().some((e) => e.actionId === 'screen:data-grid:confirm-delete' && e.event === 'ActionCompleted')).toBe(true);
  });
});

describe('grid steps', () => {
  it('logs the resolved value and the row without markers; widget fields stay literal', () => {
    const g = baseGrid();
    const context = { global: { secret: 1 }, event: { value: 'typed' } };
    expect(gridStep.describe({ kind: 'data-grid', command: 'search', target: 'grid_rows', grid: g, value: '${event.value}', column: '' }, context)).toEqual({
      actionId: 'screen:data-grid:search',
      params: { kind: 'data-grid', command: 'search', target: 'grid_rows', source: 'rows', value: 'typed' },
    });
    const step = widgetGridStep('start-edit', 'grid_rows', g, { row: { id: 4, name: '${global}', $identity: '4' }, value: '${event.value}' });
    expect(gridStep.describe(step, context).params).toMatchObject({ value: '${event.value}', row: { id: 4, name: '${global}' }, rowId: '4' });
    expect(() => gridStep.describe({ kind: 'data-grid', command: 'load', grid: {} }, context)).toThrow();
  });

  it('keeps text typed into a widget as it was typed', async () => {
    const g = baseGrid({ previewRows: items(2) });
    await run(g, 'load');
    await send(g, 'filter', { column: 'name', value: '${global}' });
    expect(grid().filters).toEqual({ name: '${global}' });
    await send(g, 'start-edit', { row: { id: 1, name: "$'x'" } });
    expect(grid().draftRow).toEqual({ id: 1, name: "$'x'" });
  });
});
