// The one seam between the screen-action engine and the data-grid engine:
// "data-grid" steps are described and run here.

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import type { ScreenAction, ScreenActionInputs } from './screen-actions';

/** The logged parameters of a data-grid step; a grid without `data` fails before anything is logged. */
export function describeGridStep(step: ScreenAction, _context: JsonRecord): { actionId: string; params: JsonRecord } {
  const grid = isRecord(step.grid) ? step.grid : {};
  if (grid.data === undefined || grid.data === null) throw new Error('A data-grid step needs a grid with data.');
  return { actionId: `screen:data-grid:${String(step.command)}`, params: { kind: 'data-grid', command: step.command, target: step.target } };
}

export async function runGridStep(_step: ScreenAction, _inputs: ScreenActionInputs, _context: JsonRecord): Promise<void> {
  throw new Error('Data grids are not available in this build.');
}
