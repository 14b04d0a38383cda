// The one seam between the screen-action engine and the data-grid engine:
// a "data-grid" step is described, resolved into a grid command, and handed
// to the grid engine here.
//
// A step that a DataTable widget sends carries what a person typed or what a
// service answered in `value` and `row`. Those fields are data: they are
// marked literal and never evaluated, so a typed "${global.authContext}"
// stays that text. Authored steps (the expansion's search and paging steps)
// still resolve theirs.
//
// The grid engine itself loads with the first grid command (a grid's first
// load), in a chunk of its own: a screen without a grid never evaluates it.

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import { failureText } from '../../client/errors/failure-text';
import { guarded, type ScreenAction } from './action-context';
import { resolveActionValue } from './action-values';
import type { GridCommand } from './grid/commands';
import { gridSettings, rowIdentity, withoutMarkers, type GridRow } from './grid/settings';
import type { StepDescription, StepKind } from './step-kind';

const literalFields: unique symbol = Symbol('literal grid fields');

type WidgetStep = ScreenAction & { [literalFields]?: true };

/** The data-grid step of a widget's command; its `value` and `row` are taken as they are. */
export function widgetGridStep(command: string, target: unknown, grid: unknown, fields: JsonRecord): ScreenAction {
  const step: WidgetStep = { kind: 'data-grid', command, target, grid };
  for (const name of ['column', 'value', 'row'] as const) if (Object.hasOwn(fields, name)) step[name] = fields[name];
  step[literalFields] = true;
  return step;
}

function fieldValue(step: ScreenAction, name: 'value' | 'row', context: JsonRecord): unknown {
  const value = step[name];
  return (step as WidgetStep)[literalFields] === true ? value : resolveActionValue(value, context);
}

function gridOf(step: ScreenAction): JsonRecord {
  const grid = isRecord(step.grid) ? step.grid : {};
  if (grid.data === undefined || grid.data === null) throw new Error('A data-grid step needs a grid with data.');
  return grid;
}

const present = (value: unknown): boolean => value !== undefined && value !== null && value !== '';

/** The logged parameters of a data-grid step; a grid without `data` fails before anything is logged. */
function describeGridStep(step: ScreenAction, context: JsonRecord): StepDescription {
  const grid = gridOf(step);
  const settings = gridSettings(grid);
  const params: JsonRecord = { kind: 'data-grid', command: step.command, target: step.target, source: isRecord(grid.data) ? grid.data.source : undefined };
  if (present(step.column)) params.column = step.column;
  if (present(step.direction)) params.direction = step.direction;
  if (step.value !== undefined) {
    const value = guarded(() => fieldValue(step, 'value', context));
    if (value !== undefined) params.value = value;
  }
  if (step.row !== undefined) {
    let row: unknown;
    try {
      row = fieldValue(step, 'row', context);
    } catch (error) {
      params.row = { value: '#ERROR', error: failureText(error) };
    }
    if (isRecord(row)) {
      params.row = withoutMarkers(row);
      params.rowId = rowIdentity(settings, row);
    }
  }
  return { actionId: `screen:data-grid:${String(step.command)}`, params };
}

function resolveGridStep(step: ScreenAction, context: JsonRecord): GridCommand {
  const value = step.value === undefined ? undefined : fieldValue(step, 'value', context);
  const row = step.row === undefined ? undefined : fieldValue(step, 'row', context);
  return {
    command: String(step.command),
    target: String(step.target),
    grid: gridOf(step),
    column: step.column,
    direction: step.direction,
    value,
    row: isRecord(row) ? (row as GridRow) : undefined,
  };
}

export const gridStep: StepKind<GridCommand> = {
  synchronous: false,
  describe: describeGridStep,
  resolve: resolveGridStep,
  run: async (command, inputs) => (await import('./grid/commands')).runGridCommand(command, inputs),
};
