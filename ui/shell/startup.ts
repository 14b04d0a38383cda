// The page session: from the root's creation to the page going away. It
// loads and checks the configuration and keeps the state AppRoot renders;
// what it writes to the log is in session-log.ts, the window events it
// follows in page-events.ts.

import type { JsonRecord } from '../client/base/json-record';
import type { AppConfig } from '../client/base/app-config';
import { isConfigFailureRecord, type ConfigError } from '../client/config/config-error';
import { loadAppConfig } from '../client/config/load-app-config';
import { errorScreenFile } from '../client/config/normalize';
import { parseAppConfig } from '../screen/layout/parse-app-config';
import { styleScreenClasses } from '../client/styles';
import { newCorrelationId } from '../client/logging/correlation';
import type { PageState } from '../client/page/page-state';
import { checkRuntimeVersion, isVersionPollingEnabled, startVersionPolling, stopVersionPolling } from '../client/updates/version-polling';
import { startMark } from '../client/base/start-marks';
import { listenToPage } from './page-events';
import { createSessionLog, pageErrorText, type FinishReason, type SessionLog } from './session-log';

export type { FinishReason };

/** A configuration that could not be loaded or was refused, as the page shows it. */
export type ConfigFailure = ConfigError;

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
  /** Work the first screen needs anyway, done while the page waits for its configuration. */
  whileLoading?: () => void;
}

export interface AppSession {
  readonly sessionId: string;
  /** Installs the window listeners and starts loading; `onChange` sees every new state. */
  start(onChange: (state: StartupState) => void): void;
  /** Writes the finish entry and removes the listeners. */
  stop(): void;
}

/** A failure as the page shows it: a refused configuration keeps its issues. */
function configFailureOf(error: unknown): ConfigFailure {
  if (isConfigFailureRecord(error)) return error;
  return { message: pageErrorText(error), issues: [] };
}

// Loads, parses and checks the configuration; a failure ends with the
// configuration error screen when one can be loaded.
async function loadConfig(
  page: PageState,
  log: SessionLog,
  options: SessionOptions,
  update: (change: Partial<StartupState>) => void,
  sinceStart: () => number,
): Promise<void> {
  let raw: unknown = undefined;
  try {
    if (isVersionPollingEnabled()) await checkRuntimeVersion(page, { reason: 'startup', force: true, notify: false });
    const loading = loadAppConfig(page);
    // In a task of its own, once the first request is on its way.
    if (options.whileLoading) setTimeout(options.whileLoading, 0);
    raw = await loading;
    startMark('configuration-answered');
    const config = parseAppConfig(raw);
    // Screens written inline in the configuration bring their classes too.
    await styleScreenClasses(page, config);
    update({ config });
    await log.ready(config, sinceStart());
  } catch (error) {
    const failure = configFailureOf(error);
    update({ configFailure: failure });
    console.error('Failed to parse app config:', failure);
    void log.pageError('config', error, { issues: JSON.stringify(failure.issues) });
    if (!options.loadErrorScreen) return;
    try {
      update({ configErrorScreen: await options.loadErrorScreen(errorScreenFile(raw, 'config')) });
    } catch (screenError) {
      void log.pageError('config-error-screen', screenError);
      console.error('Failed to load config error screen:', screenError);
    }
  } finally {
    update({ loading: false });
  }
}

/** Created with the root: the session id, and the host id from the page's address or storage. */
export function createAppSession(page: PageState, options: SessionOptions = {}): AppSession {
  const sessionId = newCorrelationId(page, 'app-session');
  page.sendConfigToHost();
  const log = createSessionLog(page, sessionId);

  let state: StartupState = { config: null, configFailure: null, configErrorScreen: null, loading: true };
  let notify: (state: StartupState) => void = () => {};
  let startedAt = Date.now();
  let finished = false;
  let stopped = false;
  let stopListening = (): void => {};
  let stopPolling: (() => void) | null = null;

  const update = (change: Partial<StartupState>): void => {
    state = { ...state, ...change };
    if (!stopped) notify(state);
  };
  const sinceStart = (): number => Date.now() - startedAt;
  const pathname = (): string => (typeof location === 'undefined' ? '' : location.pathname);

  function finish(reason: FinishReason): void {
    if (finished) return;
    finished = true;
    void log.finished(reason, state.configFailure ? 'error' : 'finished', pathname(), sinceStart());
  }

  return {
    sessionId,
    start(onChange) {
      notify = onChange;
      startedAt = Date.now();
      if (isVersionPollingEnabled()) stopPolling = startVersionPolling(page);
      stopListening = listenToPage({
        error: (error, place) => void log.pageError('window.error', error, { ...place }),
        unhandledRejection: (reason) => void log.pageError('window.unhandledrejection', reason),
        resourceLoadError: (detail) => void log.resourceError(detail),
        debug: (point) => void log.debug(point),
        runtimeResourcesUpdated: (detail) => void log.runtimeUpdated(detail).then(() => (options.reload ?? (() => location.reload()))()),
        leaving: finish,
      });
      void log.started(pathname(), typeof navigator === 'undefined' ? '' : navigator.userAgent);
      void loadConfig(page, log, options, update, sinceStart);
    },
    stop() {
      finish('component-destroy');
      stopped = true;
      stopListening();
      stopPolling?.();
      stopVersionPolling(page);
    },
  };
}
