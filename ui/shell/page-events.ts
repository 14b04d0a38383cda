// The window events the page session follows, read into plain records: page
// errors, the page's own announcements (resource errors, instrumentation
// points, runtime updates) and the page going away.

import { isRecord } from '../client/base/json-record';
import { pageEvents } from '../client/base/page-names';
import type { DebugPoint } from './session-log';

/** Where a window error was raised. */
export interface ErrorPlace {
  message: string;
  filename: string;
  line: number;
  column: number;
}

export interface PageEventHandlers {
  error(error: unknown, place: ErrorPlace): void;
  unhandledRejection(reason: unknown): void;
  resourceLoadError(detail: unknown): void;
  /** Only points that name an action and a phase arrive here. */
  debug(point: DebugPoint): void;
  runtimeResourcesUpdated(detail: unknown): void;
  /** pagehide and beforeunload, each at most once. */
  leaving(reason: 'pagehide' | 'beforeunload'): void;
}

const detailOf = (event: Event): unknown => (event as CustomEvent).detail;

function debugPointOf(detail: unknown): DebugPoint | null {
  if (!isRecord(detail) || typeof detail.actionId !== 'string' || typeof detail.phase !== 'string') return null;
  return { actionId: detail.actionId, phase: detail.phase, clientMs: detail.clientMs, params: isRecord(detail.params) ? detail.params : {} };
}

/** Installs the listeners; answers the function that removes them all. */
export function listenToPage(handlers: PageEventHandlers): () => void {
  const removers: (() => void)[] = [];
  const listen = (type: string, handler: (event: Event) => void, once = false): void => {
    window.addEventListener(type, handler, { once });
    removers.push(() => window.removeEventListener(type, handler));
  };

  listen('error', (event) => {
    const e = event as ErrorEvent;
    handlers.error(e.error ?? e.message, { message: e.message, filename: e.filename, line: e.lineno, column: e.colno });
  });
  listen('unhandledrejection', (event) => handlers.unhandledRejection((event as PromiseRejectionEvent).reason));
  listen(pageEvents.resourceLoadError, (event) => handlers.resourceLoadError(detailOf(event)));
  listen(pageEvents.debugLog, (event) => {
    const point = debugPointOf(detailOf(event));
    if (point) handlers.debug(point);
  });
  listen(pageEvents.runtimeResourcesUpdated, (event) => handlers.runtimeResourcesUpdated(detailOf(event)));
  listen('pagehide', () => handlers.leaving('pagehide'), true);
  listen('beforeunload', () => handlers.leaving('beforeunload'), true);

  return () => {
    for (const remove of removers.splice(0)) remove();
  };
}
