// Built-in client actions: they need no configuration entry. Their events go
// out on the runner's own page-local channel.

import { ownValue, type JsonRecord } from '../base/json-record';
import { resetAllCaches } from '../cache/registry';
import type { PageState } from '../page/page-state';
import { clientActions, type ClientActionDefinition } from './definitions';
import type { AppActionOutcome } from './outcome';

/** The runner's page-local event channel ("screen:cache_reset" and the like). */
export function appActionEvents(page: PageState): EventTarget {
  return page.storage('app-action-events', () => new EventTarget());
}

type ClientActionHandler = (page: PageState, definition: ClientActionDefinition, params: JsonRecord) => Promise<AppActionOutcome>;

const handlers: Record<string, ClientActionHandler> = {
  async 'screen:reset_cache'(page, definition, params) {
    // Only the boolean asks for a reload; the text "true" does not.
    const reload = ownValue(params, 'reload') === true;
    await resetAllCaches(page);
    appActionEvents(page).dispatchEvent(new CustomEvent('screen:cache_reset', { detail: { actionId: definition.id, reload } }));
    if (reload) window.location.reload();
    return { action: definition, result: { reset: true, reload } };
  },
};

/** Runs the client action of that id; callers have checked that it exists. */
export function runClientAction(page: PageState, id: string, params: JsonRecord): Promise<AppActionOutcome> {
  return handlers[id]!(page, clientActions[id]!, params);
}
