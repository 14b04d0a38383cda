// What the page session writes to the log: its start, its readiness, its end,
// page errors, instrumentation points and runtime updates. Every entry names
// the session; logging never fails the session.

import { isRecord, type JsonRecord } from '../client/base/json-record';
import type { AppConfig } from '../client/base/app-config';
import { failureText } from '../client/errors/failure-text';
import { ResourceLoadError } from '../client/errors/resource-load-error';
import { newCorrelationId } from '../client/logging/correlation';
import type { PageState } from '../client/page/page-state';
import { logSystemEvent } from '../client/logging/log';

export type FinishReason = 'pagehide' | 'beforeunload' | 'component-destroy';

/** An instrumentation point announced on the window. */
export interface DebugPoint {
  actionId: string;
  phase: string;
  clientMs: unknown;
  params: JsonRecord;
}

export interface SessionLog {
  started(path: string, userAgent: string): Promise<void>;
  ready(config: AppConfig, durationMs: number): Promise<void>;
  finished(reason: FinishReason, status: 'finished' | 'error', path: string, durationMs: number): Promise<void>;
  /** A failure of the page itself; extra fields join the entry's parameters. */
  pageError(source: string, error: unknown, extra?: JsonRecord): Promise<void>;
  /** A resource error announced on the window, with its fields when it is one. */
  resourceError(detail: unknown): Promise<void>;
  debug(point: DebugPoint): Promise<void>;
  runtimeUpdated(detail: unknown): Promise<void>;
}

/** The text a page error is logged with: a record's message is taken whatever its type. */
export function pageErrorText(error: unknown): string {
  if (!(error instanceof Error) && isRecord(error) && Object.hasOwn(error, 'message')) return failureText(error.message);
  return failureText(error);
}

export function createSessionLog(page: PageState, sessionId: string): SessionLog {
  const pageError = (source: string, error: unknown, extra: JsonRecord = {}): Promise<void> =>
    logSystemEvent(page, 'sys:error', 'Error', {
      level: 'Error',
      correlationId: newCorrelationId(page, 'app-error'),
      params: { sessionId, source, ...extra, stack: error instanceof Error ? (error.stack ?? '') : '' },
      error: pageErrorText(error),
    });

  return {
    started: (path, userAgent) =>
      logSystemEvent(page, 'sys:startup', 'Startup', { correlationId: sessionId, params: { sessionId, path, userAgent } }),

    ready: (config, durationMs) =>
      logSystemEvent(page, 'sys:startup', 'StartupCompleted', {
        correlationId: sessionId,
        params: { sessionId, durationMs },
        result: { status: 'ready', appName: config.app.name, routeCount: config.routes.length, screenCount: config.screens.length },
      }),

    finished: (reason, status, path, durationMs) =>
      logSystemEvent(page, 'sys:finish', 'Finish', {
        correlationId: sessionId,
        params: { sessionId, reason, path, durationMs },
        result: { status },
      }),

    pageError,

    resourceError(detail) {
      if (!(detail instanceof ResourceLoadError)) return pageError('resource-load', detail);
      // The error's own "source" replaces the page error's, as its fields come later.
      return pageError('resource-load', detail, {
        sessionId,
        kind: detail.kind ?? '',
        resource: detail.resource ?? '',
        detail: detail.detail ?? '',
        owner: detail.owner ?? '',
        source: detail.source ?? '',
        attempted: detail.attempted ?? '',
        callTree: (detail.callTree ?? []).join(' -> '),
        path: detail.path ?? '',
      });
    },

    debug: (point) =>
      logSystemEvent(page, 'sys:debug', 'Debug', {
        level: 'Debug',
        correlationId: newCorrelationId(page, point.actionId),
        params: { phase: point.phase, clientMs: Math.round(Number(point.clientMs)), ...point.params },
      }),

    runtimeUpdated: (detail) =>
      logSystemEvent(page, 'sys:runtime-update', 'EventReceived', {
        correlationId: newCorrelationId(page, 'runtime-update'),
        params: { sessionId, ...(isRecord(detail) ? detail : {}) },
      }),
  };
}
