// The shape of one kind of screen-action step. The engine describes a step
// for the log, has the kind resolve the step's values against the action
// context, and hands the resolved step to the kind's handler.

import type { JsonRecord } from '../../client/base/json-record';
import type { ActionStatus, ScreenAction, ScreenActionInputs } from './action-context';

export interface StepDescription {
  /** The pseudo-action id the log names the step by ("screen:navigate"). */
  actionId: string;
  /** The step's parameters as logged; a value that cannot be resolved is logged as "#ERROR". */
  params: JsonRecord;
}

export interface StepKind<Resolved = unknown> {
  /** Done before the log's start entry is written; the other kinds are logged as started first. */
  readonly synchronous: boolean;
  describe(step: ScreenAction, context: JsonRecord): StepDescription;
  /** The step's values, resolved against the action context; a failure fails the step. */
  resolve(step: ScreenAction, context: JsonRecord, inputs: ScreenActionInputs): Resolved;
  /** Does the step's work; nothing answered means done without a message. */
  run(resolved: Resolved, inputs: ScreenActionInputs): void | ActionStatus | Promise<void | ActionStatus>;
}
