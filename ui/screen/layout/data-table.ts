// A DataTable node describes a whole grid in one object; here it becomes a card
// of ordinary render nodes (load effect, toolbar, table, footer) wired to
// data-grid steps on one grid state. Settings that are dynamic values are only
// known while the page runs, so such a node is handed to DynamicLayout, which
// resolves it and expands the result with these same rules.

import { isRecord, ownValue } from '../../client/base/json-record';
import { isDynamicValue, isTruthy, toFiniteNumber } from '../language';
import { mergeClasses } from './merge-classes';
import { definedMembers, renderNode, type RenderProps, type RenderTreeNode } from './render-tree';
import { TransformValidationError, type LayoutNode } from './validate-node';

const ownRecord = (record: LayoutNode, key: string): LayoutNode => {
  const value = ownValue(record, key);
  return isRecord(value) ? value : {};
};

/** The data-grid screen step the expansion writes. */
export interface GridAction {
  readonly kind: 'data-grid';
  readonly command: string;
  readonly target: string;
  readonly grid: LayoutNode;
  readonly value?: unknown;
}

function dataSource(node: LayoutNode): string {
  const source = ownValue(ownRecord(node, 'data'), 'source');
  if (typeof source !== 'string' || source === '') {
    throw new TransformValidationError('DataTable: "data.source" must be a non-empty string');
  }
  return source;
}

/**
 * "grid_" and the data source with every UTF-16 code unit other than ASCII
 * letters, digits and "_" replaced by "_" (so a character outside the BMP
 * gives two). Two tables of one source share one grid state.
 */
export function gridStateKey(node: LayoutNode): string {
  return `grid_${dataSource(node).replace(/[^A-Za-z0-9_]/g, '_')}`;
}

const missing = (value: unknown): boolean => value === undefined || value === null;

/** The page sizes offered: the configured options and the current size, positive, unique, ascending. */
export function gridPageSizeOptions(node: LayoutNode): number[] {
  const query = ownRecord(node, 'query');
  const options = ownValue(query, 'pageSizeOptions');
  const listed: unknown[] = Array.isArray(options) ? [...options] : [10, 25, 50, 100];
  const pageSize = ownValue(query, 'pageSize');
  const rowsPerPage = ownValue(node, 'rowsPerPage');
  listed.push(!missing(pageSize) ? pageSize : !missing(rowsPerPage) ? rowsPerPage : 10);
  const sizes = new Set<number>();
  for (const item of listed) {
    const size = toFiniteNumber(item, Number.NaN);
    if (Number.isFinite(size) && size > 0) sizes.add(size);
  }
  return [...sizes].sort((a, b) => a - b);
}

// The main settings decide the shape of the card; the text settings are its
// texts. A dynamic value in either is resolved by DynamicLayout first, so the
// card never shows a dynamic value's object as text.
const mainSettings = ['toolbar', 'rowsPerPage', 'columns', 'query', 'edit', 'previewRows'];
const textSettings = ['selectedSummary', 'pageSummary'];
const toolbarTexts = ['label', 'searchPlaceholder', 'createLabel'];

function needsRuntimeExpansion(node: LayoutNode): boolean {
  const toolbar = ownRecord(node, 'toolbar');
  return (
    isDynamicValue(ownValue(ownRecord(node, 'data'), 'source')) ||
    [...mainSettings, ...textSettings].some((key) => isDynamicValue(ownValue(node, key))) ||
    toolbarTexts.some((key) => isDynamicValue(ownValue(toolbar, key)))
  );
}

const text = (value: string): RenderTreeNode => ({ kind: 'text', value });
const expression = (path: string): string => `\${${path}}`;

function element(tag: string, className: string | undefined, children: RenderTreeNode[], extra: Record<string, unknown> = {}): RenderTreeNode {
  return renderNode({ kind: 'element', element: tag, props: className === undefined ? undefined : { class: className }, children, ...extra });
}

function component(name: string, props: RenderProps, children: RenderTreeNode[] = [], extra: Record<string, unknown> = {}): RenderTreeNode {
  return renderNode({ kind: 'component', component: name, props, children, ...extra });
}

const onEvent = (name: string, step: GridAction): Record<string, unknown> => ({ events: { [name]: { actions: [step] } } });

/** The render tree of a DataTable node that passed validation. */
export function expandDataTable(node: LayoutNode): RenderTreeNode {
  if (needsRuntimeExpansion(node)) {
    return renderNode({ kind: 'runtime', runtime: 'DynamicLayout', when: ownValue(node, 'when'), props: { node } });
  }
  const key = gridStateKey(node);
  const gridAction = (command: string, value?: unknown): GridAction =>
    definedMembers({ kind: 'data-grid', command, target: key, grid: node, value }) as unknown as GridAction;

  const data = ownRecord(node, 'data');
  const params = ownValue(data, 'params');
  const loadEffect: RenderTreeNode = {
    kind: 'effect',
    source: { source: ownValue(data, 'source'), params: missing(params) ? {} : params },
    immediate: true,
    actions: [gridAction('load')],
  };

  const children: RenderTreeNode[] = [loadEffect];
  const toolbar = toolbarRow(node, key, gridAction);
  if (toolbar) children.push(toolbar);
  children.push(
    element('div', 'overflow-x-auto', [
      component('DataTable', { grid: node, state: expression(key), target: key, class: 'min-w-[760px] table-fixed' }),
    ]),
    footerRow(node, key, gridAction),
  );

  // gap-0: the card's own gap between its parts would open a band between
  // the toolbar and the table head, and between the table and the footer.
  return component(
    'Card.Root',
    definedMembers({ class: mergeClasses('gap-0 overflow-hidden p-0', ownValue(node, 'className')), style: ownValue(node, 'style') }),
    children,
    { when: ownValue(node, 'when') },
  );
}

type GridActionOf = (command: string, value?: unknown) => GridAction;

function toolbarRow(node: LayoutNode, key: string, gridAction: GridActionOf): RenderTreeNode | undefined {
  const toolbar = ownRecord(node, 'toolbar');
  const setting = (name: string, fallback: unknown): unknown => {
    const value = ownValue(toolbar, name);
    return missing(value) ? fallback : value;
  };
  const label = setting('label', '') as string;
  const search = isTruthy(setting('search', false));
  const create = isTruthy(setting('create', false));
  if (label === '' && !search && !create) return undefined;

  const searchPlaceholder = setting('searchPlaceholder', 'Search...') as string;
  const actions: RenderTreeNode[] = [];
  if (search) {
    actions.push(
      element('label', 'relative min-w-[220px] flex-1 md:max-w-xl', [
        element('span', 'sr-only', [text(searchPlaceholder)]),
        component('Icon', {
          name: 'lucide:search',
          // Drawn by the grid, not named by the configuration: one of the page's own icons.
          pageIcon: true,
          size: 20,
          class: 'pointer-events-none absolute left-3 top-1/2 -translate-y-1/2 text-[var(--app-text-muted)]',
        }),
        component(
          'Input',
          {
            class: 'h-9 w-full rounded-xl border-0 bg-[var(--app-surface-muted-bg)] pl-10 text-sm shadow-none',
            placeholder: searchPlaceholder,
            value: { ref: `${key}.searchText`, fallback: '' },
          },
          [],
          onEvent('input', gridAction('search', expression('event.value'))),
        ),
      ]),
    );
  }
  if (create && isTruthy(ownValue(ownRecord(node, 'edit'), 'createAction'))) {
    actions.push(
      component(
        'Button',
        { class: 'h-9 min-w-40 bg-[#e3e6ee] text-[#273c75] shadow-sm hover:bg-[#d8dce7]' },
        [text(setting('createLabel', 'Create') as string)],
        onEvent('click', gridAction('create-row')),
      ),
    );
  }
  actions.push(element('span', 'text-xs text-[var(--app-danger)]', [text(`{{${key}.error}}`)], { when: expression(`${key}.error`) }));

  return element(
    'div',
    'flex flex-wrap items-center justify-between gap-3 border-b border-[var(--app-border)] bg-[var(--app-surface-bg)] px-5 py-4',
    [
      element(
        'div',
        'flex flex-wrap items-center gap-2',
        label === '' ? [] : [element('h3', 'mr-4 text-sm font-bold uppercase tracking-wide text-[var(--app-text)]', [text(label)])],
      ),
      // Wraps in a narrow window: the search box and the create button each keep their width.
      element('div', 'flex flex-1 flex-wrap items-center justify-end gap-3', actions),
    ],
  );
}

function footerRow(node: LayoutNode, key: string, gridAction: GridActionOf): RenderTreeNode {
  const summary = (name: string, fallback: string): string => {
    const value = ownValue(node, name);
    return missing(value) ? fallback : (value as string);
  };
  const pageIndex = { var: `${key}.pageIndex` };
  const pageButton = (label: string, disabled: unknown, step: unknown): RenderTreeNode =>
    component('Button', { variant: 'outline', size: 'sm', disabled: { $logic: disabled } }, [text(label)], onEvent('click', gridAction('page', step)));

  const pageSizeItems = gridPageSizeOptions(node).map((size) => component('Select.Item', { value: String(size), label: String(size) }));

  return element(
    'div',
    'flex flex-wrap items-center justify-between gap-3 border-t border-[var(--app-border)] px-4 py-3 text-xs text-[var(--app-text-soft)]',
    [
      element('span', undefined, [text(summary('selectedSummary', `{{${key}.rowCount}} row(s)`))]),
      element('div', 'flex flex-wrap items-center gap-3', [
        element('span', undefined, [text('Rows per page')]),
        component(
          'Select.Root',
          { type: 'single', value: `{{${key}.pageSize}}` },
          [
            component('Select.Trigger', { class: 'h-8 w-20 text-xs' }, [
              element('span', undefined, [text(`{{${key}.pageSize}}`)], { props: { 'data-slot': 'select-value' } }),
            ]),
            component('Select.Content', {}, pageSizeItems),
          ],
          onEvent('valueChange', gridAction('page-size', expression('event.value'))),
        ),
        element('span', undefined, [text(summary('pageSummary', `Page {{${key}.pageNumber}} of {{${key}.pageCount}}`))]),
        pageButton('Previous', { '<=': [pageIndex, 0] }, { '-': [pageIndex, 1] }),
        pageButton('Next', { '>=': [pageIndex, { '-': [{ var: `${key}.pageCount` }, 1] }] }, { '+': [pageIndex, 1] }),
      ]),
    ],
  );
}
