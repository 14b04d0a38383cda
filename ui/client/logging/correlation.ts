// Correlation ids of actions and pseudo-actions, from the page's counter (see
// base/correlation-counter.ts for their form).

import type { PageState } from '../page/page-state';

/** A new correlation id for an action or pseudo-action. */
export function newCorrelationId(page: PageState, actionId: string): string {
  return page.correlation.actions.next(actionId);
}
