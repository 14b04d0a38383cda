import { describe, expect, it } from 'vitest';
import { expandDataTable, gridPageSizeOptions, gridStateKey } from './data-table';
import type { RenderTreeNode } from './render-tree';
import { createPageState } from '../../client/page/page-state';
import { transformNode } from './transform';
import { TransformValidationError, type LayoutNode } from './validate-node';

const page = createPageState();

const grid = (extra: LayoutNode = {}): LayoutNode => ({ type: 'DataTable', data: { source: 'todos' }, columns: [{ key: 'text' }], ...extra });

const kids = (tree: RenderTreeNode | undefined): readonly RenderTreeNode[] => (tree && 'children' in tree ? tree.children : []);

/** The tree as JSON, with the grid node (carried unresolved in many places) shown as a marker. */
function snapshotText(tree: RenderTreeNode, node: LayoutNode): string {
  return JSON.stringify(tree, (_key, value: unknown) => (value === node ? '<grid node>' : value), 2);
}

describe('gridStateKey', () => {
  it.each([
    ['todos', 'grid_todos'],
    ['orders/open list', 'grid_orders_open_list'],
    ['Straße', 'grid_Stra_e'],
    ['a😀', 'grid_a__'],
    ['${params.source}', 'grid___params_source_'],
  ])('%s', (source, key) => {
    expect(gridStateKey(grid({ data: { source } }))).toBe(key);
  });
});

describe('gridPageSizeOptions', () => {
  it.each<[string, LayoutNode, number[]]>([
    ['options with a row count', { query: { pageSizeOptions: [25, '50', 0, 'x'] }, rowsPerPage: 20 }, [20, 25, 50]],
    ['defaults', {}, [10, 25, 50, 100]],
    ['page size added in order', { query: { pageSize: 30 } }, [10, 25, 30, 50, 100]],
    ['null page size falls back to rowsPerPage', { query: { pageSize: null }, rowsPerPage: 25 }, [10, 25, 50, 100]],
    ['options not a list', { query: { pageSizeOptions: '5,6' }, rowsPerPage: 7 }, [7, 10, 25, 50, 100]],
    ['text and negative sizes', { query: { pageSizeOptions: [' 0x10 ', -5, 1e400, true] } }, [1, 10, 16]],
  ])('%s', (_name, extra, sizes) => {
    expect(gridPageSizeOptions(grid(extra))).toEqual(sizes);
  });
});

describe('expandDataTable', () => {
  it('builds the card with load effect, full toolbar, table and footer', async () => {
    const node = grid({
      className: 'mt-4',
      style: 'height: 20rem',
      when: '$state.ready',
      data: { source: 'todos', params: { done: '$state.done' } },
      toolbar: { label: 'Todos', search: true, searchPlaceholder: 'Find...', create: true, createLabel: 'New' },
      edit: { createAction: 'addTodo' },
      rowsPerPage: 20,
      selectedSummary: '',
    });
    const tree = expandDataTable(node);
    await expect(snapshotText(tree, node)).toMatchFileSnapshot('./__snapshots__/data-table-full.json');
    const table = kids(kids(tree)[2])[0];
    expect(table?.kind === 'component' && table.props?.grid).toBe(node);
  });

  it('leaves out the create button without a create action and builds the defaults', async () => {
    const node = grid({ toolbar: { create: true } });
    await expect(snapshotText(expandDataTable(node), node)).toMatchFileSnapshot('./__snapshots__/data-table-create-only.json');
  });

  it.each<[string, LayoutNode]>([
    ['no toolbar', {}],
    ['a toolbar with nothing to show', { toolbar: { label: '', search: false, create: false } }],
    ['a toolbar switched off', { toolbar: false }],
  ])('builds no toolbar row for %s', async (_name, extra) => {
    const node = grid(extra);
    const tree = expandDataTable(node);
    expect(kids(tree).map((child) => child.kind)).toEqual(['effect', 'element', 'element']);
    if (Object.keys(extra).length === 0) {
      await expect(snapshotText(tree, node)).toMatchFileSnapshot('./__snapshots__/data-table-plain.json');
    }
  });

  it.each<[string, LayoutNode]>([
    ['columns as a reference', { columns: { ref: 'state.columns' } }],
    ['source as a computed value', { data: { source: { computed: 'concat', args: ['to', 'dos'] } } }],
    ['rows per page as logic', { rowsPerPage: { $logic: { var: 'n' } } }],
    ['a toolbar label as a reference', { toolbar: { label: { ref: 'params.title' } } }],
  ])('hands %s to DynamicLayout', (_name, extra) => {
    const node = grid({ ...extra, when: '$x' });
    expect(expandDataTable(node)).toEqual({ kind: 'runtime', runtime: 'DynamicLayout', when: '$x', props: { node } });
    expect(transformNode(page, node)).toEqual({ kind: 'runtime', runtime: 'DynamicLayout', when: '$x', props: { node } });
  });

  it.each<[string, LayoutNode]>([
    ['no data', { data: undefined }],
    ['a data list', { data: [] }],
    ['an empty source', { data: { source: '' } }],
    ['a numeric source', { data: { source: 7 } }],
  ])('fails as a layout error for %s', (_name, extra) => {
    expect(() => transformNode(page, grid(extra))).toThrow(
      new TransformValidationError('DataTable: "data.source" must be a non-empty string'),
    );
  });
});
