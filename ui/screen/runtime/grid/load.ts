// Loading a grid: its rows through a resource query (with the backend
// parameters in backend mode), its editors' options, and the preview rows
// when the query fails.

import { isRecord, ownValue, type JsonRecord } from '../../../client/base/json-record';
import { errorMessageOr } from '../../../client/errors/failure-text';
import type { PageState } from '../../../client/page/page-state';
import { queryHostResource } from '../../../client/runtime/host';
import { queryResource } from '../../../client/services/query-resource';
import { resolveActionParams, withAuthParams } from '../action-values';
import { buildActionContext, type ScreenActionInputs } from '../action-context';
import { readGrid, startLoad, writeGrid } from './grid-store';
import { displayText, normaliseRow, toScalar, type GridSettings } from './settings';
import { activeFilters, computeView, initialGridState, staticEditorOptions, type GridState } from './view';

/** The parameters a backend-mode grid sends for its current state. */
export function backendParams(settings: GridSettings, state: GridState): JsonRecord {
  const params: JsonRecord = {
    _search: state.searchText ?? '',
    _sortKey: state.sortKey ?? settings.defaultSortKey,
    _sortDirection: state.sortDirection ?? settings.defaultSortDirection,
    _pageIndex: state.pageIndex ?? 0,
    _pageSize: state.pageSize ?? settings.defaultPageSize,
  };
  for (const [key, value] of Object.entries(activeFilters(state.filters))) params[`_filter_${key}`] = value;
  return params;
}

/** Static options, and with the host the options of every column that names an `optionsSource`. */
export async function loadEditorOptions(page: PageState, settings: GridSettings): Promise<JsonRecord> {
  const options = staticEditorOptions(settings);
  if (page.store !== 'host') return options;
  for (const column of settings.columns) {
    const source = ownValue(column.editor, 'optionsSource');
    if (!isRecord(source)) continue;
    const valueKey = String(ownValue(source, 'valueKey') ?? '');
    const labelKey = String(ownValue(source, 'labelKey') ?? '');
    try {
      const rows = await queryHostResource(page, { resourceId: String(ownValue(source, 'source') ?? ''), columns: [valueKey, labelKey] });
      options[column.key] = rows.filter(isRecord).map((row) => ({
        label: displayText(ownValue(row, labelKey)),
        value: toScalar(ownValue(row, valueKey)),
      }));
    } catch {
      // A column whose options cannot be loaded keeps its static ones.
    }
  }
  return options;
}

/**
 * Loads the grid's rows into its state. Overlapping loads of one grid are
 * ordered: a load that a later one has overtaken writes nothing when it
 * answers, so the state always ends on the newest load's answer.
 */
export async function loadGrid(settings: GridSettings, target: string, inputs: ScreenActionInputs): Promise<void> {
  const store = inputs.runtimeState;
  const load = startLoad(store, target);
  const context = buildActionContext(inputs);
  const before = readGrid(store, target);
  const params = resolveActionParams(isRecord(settings.grid.data) ? settings.grid.data.params : undefined, context);
  if (settings.mode === 'backend') Object.assign(params, backendParams(settings, before));
  const sort = { key: String(before.sortKey ?? settings.defaultSortKey), direction: String(before.sortDirection ?? settings.defaultSortDirection) };
  const initial = initialGridState(settings);

  writeGrid(store, target, (current) => ({
    ...initial,
    ...current,
    loading: true,
    error: '',
    editingRowId: null,
    creatingRowId: null,
    deletingRowId: null,
    draftRow: {},
  }));

  let rows: unknown[];
  let editorOptions: JsonRecord;
  try {
    const answer = await queryResource(inputs.page, inputs.config, {
      resourceId: settings.source,
      columns: [...settings.queryColumns],
      sort,
      params: withAuthParams(params, context),
    });
    rows = answer ?? [...settings.previewRows];
    editorOptions = await loadEditorOptions(inputs.page, settings);
  } catch (error) {
    const options = await loadEditorOptions(inputs.page, settings).catch(() => staticEditorOptions(settings));
    if (!load.isNewest()) return;
    writeGrid(store, target, (current) =>
      computeView(settings, {
        ...initial,
        ...current,
        rows: settings.previewRows.map((row) => normaliseRow(settings, row)),
        editorOptions: options,
        loading: false,
        error: errorMessageOr(error, 'Could not load grid data.'),
        sourceLabel: 'preview',
      }),
    );
    return;
  }
  if (!load.isNewest()) return;
  writeGrid(store, target, (current) =>
    computeView(settings, {
      ...initial,
      ...current,
      rows: rows.filter(isRecord).map((row) => normaliseRow(settings, row)),
      editorOptions,
      loading: false,
      error: '',
      sourceLabel: inputs.page.store === 'host' ? 'runtime' : 'preview',
    }),
  );
}
