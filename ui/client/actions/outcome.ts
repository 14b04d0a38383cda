// What running an app action hands back, and the business error an action
// with an `errorMessage` turns its failures into.

import type { AppActionDefinition } from '../base/app-config';
import type { JsonRecord } from '../base/json-record';
import type { ClientActionDefinition } from './definitions';

export interface AppActionOutcome {
  action: AppActionDefinition | ClientActionDefinition;
  /** The kind's result, when it has one. */
  result?: unknown;
  /** Set only by "navigate" actions. */
  navigate?: string;
}

export interface AppActionRequest {
  actionId: string;
  params?: JsonRecord;
  /** Run nothing when the action is a configured one and there is no host. */
  skipOutsideHost?: boolean;
}

/** A failure the configuration gave a message for; `cause` is the failure itself. */
export class AppActionBusinessError extends Error {
  constructor(message: string, cause: unknown) {
    super(message, { cause });
    this.name = 'AppActionBusinessError';
  }
}

/** The status record of a run: status and message first, then the data's own fields, which win a clash. */
export function actionStatus(status: 0 | 1, message: string, data: JsonRecord = {}): JsonRecord {
  return { status, message, ...data };
}
