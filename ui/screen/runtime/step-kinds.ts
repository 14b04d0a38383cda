// Every kind of screen-action step, by the name a step's "kind" gives it.

import type { ScreenAction } from './action-context';
import { gridStep } from './grid-step';
import { loadRecordStep } from './load-record';
import { navigateStep } from './navigate-step';
import { runActionStep } from './run-action-step';
import { clearSlotStep, setSlotStep, setStateStep } from './state-steps';
import type { StepKind } from './step-kind';

const stepKinds: Readonly<Record<string, StepKind<any>>> = {
  'set-state': setStateStep,
  'set-slot': setSlotStep,
  'clear-slot': clearSlotStep,
  navigate: navigateStep,
  'run-action': runActionStep,
  'load-record': loadRecordStep,
  'data-grid': gridStep,
};

/** The kind of a step; a missing or unlisted kind sets state. */
export function screenActionKind(step: ScreenAction): string {
  const kind = step.kind;
  return typeof kind === 'string' && Object.hasOwn(stepKinds, kind) ? kind : 'set-state';
}

/** The handler of a step's kind. */
export function stepKindOf(step: ScreenAction): StepKind<unknown> {
  return stepKinds[screenActionKind(step)]!;
}
