// The data-grid state machine: one command of a data-grid step applied to the
// grid state under the step's target. Client mode recomputes the view only;
// backend mode recomputes it and then loads again.

import { isRecord, type JsonRecord } from '../../../client/base/json-record';
import { toFiniteNumber } from '../../language';
import type { ScreenActionInputs } from '../action-context';
import { cancelDelete, cancelEdit, createRow, deleteGridRow, requestDelete, saveGridRow, setDraft, setSelectDraft, startEdit } from './edit';
import { writeGrid } from './grid-store';
import { loadGrid } from './load';
import { gridSettings, toScalar, type GridRow, type GridSettings } from './settings';
import { computeView, type GridState } from './view';

/** A command with its fields already resolved: `row` only when it is a record. */
export interface GridCommand {
  command: string;
  target: string;
  grid: JsonRecord;
  column?: unknown;
  direction?: unknown;
  value?: unknown;
  row?: GridRow;
}

const given = (value: unknown): boolean => value !== undefined && value !== null && value !== '';

function sortState(settings: GridSettings, state: GridState, command: GridCommand): GridState {
  const column = given(command.column) ? String(command.column) : undefined;
  const sortKey = column ?? (typeof state.sortKey === 'string' ? state.sortKey : settings.defaultSortKey);
  const direction = given(command.direction)
    ? command.direction
    : column !== undefined && column === state.sortKey && state.sortDirection === 'asc'
      ? 'desc'
      : 'asc';
  return { ...state, sortKey, sortDirection: direction, pageIndex: 0 };
}

function pageState(state: GridState, value: unknown): GridState {
  const wanted = toFiniteNumber(value, toFiniteNumber(state.pageIndex ?? 0, 0));
  const lastPage = toFiniteNumber(state.pageCount ?? 1, 1) - 1;
  return { ...state, pageIndex: Math.max(0, Math.min(wanted, lastPage)) };
}

function pageSizeState(settings: GridSettings, state: GridState, value: unknown): GridState {
  const fallback = toFiniteNumber(state.pageSize ?? settings.defaultPageSize, settings.defaultPageSize);
  return { ...state, pageIndex: 0, pageSize: Math.max(1, toFiniteNumber(value, fallback)) };
}

/** The view-only commands: the new state, or null when the command is not one of them. */
function viewChange(settings: GridSettings, state: GridState, command: GridCommand): GridState | null {
  switch (command.command) {
    case 'search':
      return { ...state, searchText: typeof command.value === 'string' ? command.value : '', pageIndex: 0 };
    case 'filter': {
      const filters = isRecord(state.filters) ? state.filters : {};
      return { ...state, filters: { ...filters, [String(command.column)]: toScalar(command.value) }, pageIndex: 0 };
    }
    case 'sort':
      return sortState(settings, state, command);
    case 'page':
      return pageState(state, command.value);
    case 'page-size':
      return pageSizeState(settings, state, command.value);
    default:
      return null;
  }
}

/** Editing commands that only change the state: the new state, or null when the command is not one of them. */
function editChange(settings: GridSettings, state: GridState, command: GridCommand): GridState | null {
  const { row } = command;
  const column = given(command.column) ? String(command.column) : undefined;
  switch (command.command) {
    case 'create-row':
      return createRow(settings, state);
    case 'start-edit':
      return row ? startEdit(settings, state, row) : state;
    case 'cancel-edit':
      return cancelEdit(settings, state);
    case 'set-draft':
      return column !== undefined ? setDraft(state, column, command.value) : state;
    case 'set-select-draft':
      return column !== undefined ? setSelectDraft(settings, state, column, command.value) : state;
    case 'request-delete':
      return row ? requestDelete(settings, state, row) : state;
    case 'cancel-delete':
      return cancelDelete(settings, state);
    default:
      return null;
  }
}

const VIEW_COMMANDS = new Set(['search', 'filter', 'sort', 'page', 'page-size']);
const EDIT_COMMANDS = new Set(['create-row', 'start-edit', 'cancel-edit', 'set-draft', 'set-select-draft', 'request-delete', 'cancel-delete']);

export async function runGridCommand(command: GridCommand, inputs: ScreenActionInputs): Promise<void> {
  const settings = gridSettings(command.grid);
  const { target } = command;
  const store = inputs.runtimeState;
  switch (command.command) {
    case 'load':
    case 'refresh':
      return loadGrid(settings, target, inputs);
    case 'save-row':
      if (command.row) await saveGridRow(settings, target, command.row, inputs);
      return;
    case 'confirm-delete':
      if (command.row) await deleteGridRow(settings, target, command.row, inputs);
      return;
  }
  if (command.command === 'filter' && !given(command.column)) return;
  if (VIEW_COMMANDS.has(command.command)) {
    writeGrid(store, target, (current) => computeView(settings, viewChange(settings, current, command)!));
    if (settings.mode === 'backend') await loadGrid(settings, target, inputs);
    return;
  }
  if (EDIT_COMMANDS.has(command.command)) writeGrid(store, target, (current) => editChange(settings, current, command)!);
}
