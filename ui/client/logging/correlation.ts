// Correlation ids of actions and pseudo-actions, from the page's counter (see
// base/correlation-counter.ts for their form).

import { pageState } from '../page/page-state';

/** A new correlation id for an action or pseudo-action. */
export function newCorrelationId(actionId: string): string {
  return pageState().correlation.actions.next(actionId);
}
