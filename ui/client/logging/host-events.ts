// Host events reach page handlers through here; each delivery is logged as
// "EventReceived" under the event's name (without waiting for the host).

import type { HostEventHandler } from '../bridge/adapter';
import type { PageState } from '../page/page-state';
import { runHostAction } from '../runtime/host';
import { serializeLogValue } from './mask';

async function logHostEvent(page: PageState, event: string, payload: unknown): Promise<void> {
  try {
    if (page.store !== 'host') return;
    await runHostAction(page, 'log', {
      level: 'Information',
      event: 'EventReceived',
      actionId: event,
      correlationId: page.correlation.events.next(event),
      durationMs: null,
      paramsJson: serializeLogValue({ payload }),
      resultJson: null,
      error: null,
    });
  } catch {
    // A lost entry is not the handler's concern.
  }
}

/** Subscribes to a host event; answers the function that ends the subscription. */
export function listenHostEvent(page: PageState, event: string, handler: HostEventHandler): () => void {
  return page.runtime.listen(event, (payload) => {
    void logHostEvent(page, event, payload);
    handler(payload);
  });
}
