// The page session: from the root's creation to the page going away. It
// loads and checks the configuration, and writes the session's start, end,
// page errors and instrumentation events to the log. AppRoot only renders
// the state kept here.

import type { AppConfig } from '../client/config/app-config';
import { isConfigFailureRecord, type ConfigIssue } from '../client/config/config-error';
import { isRecord, type JsonRecord } from '../client/base/json-record';
import { loadAppConfig } from '../client/config/load-app-config';
import { errorScreenFile } from '../client/config/normalize';
import { parseAppConfig } from '../client/config/validate';
import { failureText } from '../client/errors/failure-text';
import { ResourceLoadError } from '../client/errors/resource-load-error';
import { newCorrelationId } from '../client/logging/correlation';
import { logSystemEvent } from '../client/logging/log';
import { currentConfigId, setHostConfigId } from '../client/page/page-state';

export interface ConfigFailure {
  message: string;
  issues: ConfigIssue[];
}

export interface StartupState {
  config: AppConfig | null;
  configFailure: ConfigFailure | null;
  configErrorScreen: JsonRecord | null;
  loading: boolean;
}

/** Part of the page that a later step of the shell supplies. */
export interface SessionOptions {
  /** Loads the configuration error screen by file name; without it none is shown. */
  loadErrorScreen?: (file: string) => Promise<JsonRecord>;
  /** Reloads the page (replaced in tests). */
  reload?: () => void;
}

export type FinishReason = 'pagehide' | 'beforeunload' | 'component-destroy';

export interface AppSession {
  readonly sessionId: string;
  /** Installs the window listeners and starts loading; `onChange` sees every new state. */
  start(onChange: (state: StartupState) => void): void;
  /** Writes the finish entry and removes the listeners. */
  stop(): void;
}

/** Created with the root: the session id, and the host id from the page's address or storage. */
export function createAppSession(options: SessionOptions = {}): AppSession {
  const sessionId = newCorrelationId('app-session');
  setHostConfigId(currentConfigId());

  let state: StartupState = { config: null, configFailure: null, configErrorScreen: null, loading: true };
  let notify: (state: StartupState) => void = () => {};
  let startedAt = Date.now();
  let finished = false;
  let stopped = false;
  const removers: (() => void)[] = [];

  const update = (change: Partial<StartupState>): void => {
    state = { ...state, ...change };
    if (!stopped) notify(state);
  };

  const sinceStart = (): number => Date.now() - startedAt;
  const pathname = (): string => (typeof location === 'undefined' ? '' : location.pathname);

  function writePageError(source: string, error: unknown, extra: JsonRecord = {}): Promise<void> {
    return logSystemEvent('sys:error', 'Error', {
      level: 'Error',
      correlationId: newCorrelationId('app-error'),
      params: { sessionId, source, ...extra, stack: error instanceof Error ? (error.stack ?? '') : '' },
      error: pageErrorText(error),
    });
  }

  function finish(reason: FinishReason): void {
    if (finished) return;
    finished = true;
    void logSystemEvent('sys:finish', 'Finish', {
      correlationId: sessionId,
      params: { sessionId, reason, path: pathname(), durationMs: sinceStart() },
      result: { status: state.configFailure ? 'error' : 'finished' },
    });
  }

  function recordFailure(error: unknown): void {
    const failure: ConfigFailure = isConfigFailureRecord(error)
      ? error
      : { message: pageErrorText(error), issues: [] };
    update({ configFailure: failure });
    console.error('Failed to parse app config:', failure);
    void writePageError('config', error, { issues: JSON.stringify(failure.issues) });
  }

  async function load(): Promise<void> {
    let raw: unknown = undefined;
    try {
      raw = await loadAppConfig();
      const config = parseAppConfig(raw);
      update({ config });
      await logSystemEvent('sys:startup', 'StartupCompleted', {
        correlationId: sessionId,
        params: { sessionId, durationMs: sinceStart() },
        result: {
          status: 'ready',
          appName: config.app.name,
          routeCount: config.routes.length,
          screenCount: config.screens.length,
        },
      });
    } catch (error) {
      recordFailure(error);
      if (options.loadErrorScreen) {
        try {
          update({ configErrorScreen: await options.loadErrorScreen(errorScreenFile(raw, 'config')) });
        } catch (screenError) {
          void writePageError('config-error-screen', screenError);
          console.error('Failed to load config error screen:', screenError);
        }
      }
    } finally {
      update({ loading: false });
    }
  }

  function listen(type: string, handler: (event: Event) => void, once = false): void {
    window.addEventListener(type, handler, { once });
    removers.push(() => window.removeEventListener(type, handler));
  }

  function installListeners(): void {
    listen('error', (event) => {
      const e = event as ErrorEvent;
      void writePageError('window.error', e.error ?? e.message, {
        message: e.message,
        filename: e.filename,
        line: e.lineno,
        column: e.colno,
      });
    });
    listen('unhandledrejection', (event) => {
      void writePageError('window.unhandledrejection', (event as PromiseRejectionEvent).reason);
    });
    listen('orvex:resource-load-error', (event) => {
      const detail: unknown = (event as CustomEvent).detail;
      if (!(detail instanceof ResourceLoadError)) {
        void writePageError('resource-load', detail);
        return;
      }
      void writePageError('resource-load', detail, {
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
    });
    listen('orvex:debug-log', (event) => {
      const detail: unknown = (event as CustomEvent).detail;
      if (!isRecord(detail) || typeof detail.actionId !== 'string' || typeof detail.phase !== 'string') return;
      const params = isRecord(detail.params) ? detail.params : {};
      void logSystemEvent('sys:debug', 'Debug', {
        level: 'Debug',
        correlationId: newCorrelationId(detail.actionId),
        params: { phase: detail.phase, clientMs: Math.round(Number(detail.clientMs)), ...params },
      });
    });
    listen('dravelin:runtime-resources-updated', (event) => {
      const detail: unknown = (event as CustomEvent).detail;
      void logSystemEvent('sys:runtime-update', 'EventReceived', {
        correlationId: newCorrelationId('runtime-update'),
        params: { sessionId, ...(isRecord(detail) ? detail : {}) },
      }).then(() => (options.reload ?? (() => location.reload()))());
    });
    listen('pagehide', () => finish('pagehide'), true);
    listen('beforeunload', () => finish('beforeunload'), true);
  }

  return {
    sessionId,
    start(onChange) {
      notify = onChange;
      startedAt = Date.now();
      installListeners();
      void logSystemEvent('sys:startup', 'Startup', {
        correlationId: sessionId,
        params: { sessionId, path: pathname(), userAgent: typeof navigator === 'undefined' ? '' : navigator.userAgent },
      });
      void load();
    },
    stop() {
      finish('component-destroy');
      stopped = true;
      for (const remove of removers.splice(0)) remove();
    },
  };
}

/** The text a page error is logged with: a record's message is taken whatever its type. */
function pageErrorText(error: unknown): string {
  if (!(error instanceof Error) && isRecord(error) && Object.hasOwn(error, 'message')) return failureText(error.message);
  return failureText(error);
}
