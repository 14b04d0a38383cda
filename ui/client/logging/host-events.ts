// Host events reach page handlers through here; each delivery is logged as
// "EventReceived" under the event's name (without waiting for the host).

import type { HostEventHandler } from '../bridge/adapter';
import { currentRuntimeAdapter, isHostAvailable, pageState } from '../page/page-state';
import { runHostAction } from '../runtime/host';
import { serializeLogValue } from './mask';

async function logHostEvent(event: string, payload: unknown): Promise<void> {
  try {
    if (!isHostAvailable()) return;
    await runHostAction('log', {
      level: 'Information',
      event: 'EventReceived',
      actionId: event,
      correlationId: pageState().correlation.events.next(event),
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
export function listenHostEvent(event: string, handler: HostEventHandler): () => void {
  return currentRuntimeAdapter().listen(event, (payload) => {
    void logHostEvent(event, payload);
    handler(payload);
  });
}
