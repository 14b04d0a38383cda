// Structured log entries. In the desktop host each entry is one awaited
// run_app_action "log" call; in a browser entries are dropped. Logging never
// fails its caller.

import { failureText } from '../errors/failure-text';
import type { PageState } from '../page/page-state';
import { runHostAction } from '../runtime/host';
import { newCorrelationId } from './correlation';
import { serializeLogValue } from './mask';

export type LogLevel = 'Information' | 'Error' | 'Debug';

/** The parameters of the host action "log". */
export interface LogEntry {
  level: LogLevel;
  event: string;
  actionId: string;
  correlationId: string;
  durationMs: number | null;
  paramsJson: string | null;
  resultJson: string | null;
  error: string | null;
}

/** What a caller hands to the logger; only actionId is required. Undefined counts as not given. */
export interface LogRecord {
  actionId: string;
  correlationId?: string;
  params?: unknown;
  result?: unknown;
  error?: unknown;
  durationMs?: unknown;
}

/** The entry as the host receives it. */
export function buildLogEntry(page: PageState, level: LogLevel, event: string, record: LogRecord): LogEntry {
  return {
    level,
    event,
    actionId: record.actionId,
    correlationId: record.correlationId ?? newCorrelationId(page, record.actionId),
    durationMs: typeof record.durationMs === 'number' ? record.durationMs : null,
    paramsJson: record.params === undefined ? null : serializeLogValue(record.params),
    resultJson: record.result === undefined ? null : serializeLogValue(record.result),
    error: record.error === undefined ? null : failureText(record.error),
  };
}

/** Sends one entry to the host and waits for its answer; drops it outside the host. */
export async function writeLogEntry(page: PageState, level: LogLevel, event: string, record: LogRecord): Promise<void> {
  try {
    // An entry about the log action itself would log forever.
    if (record.actionId === 'log' || page.store !== 'host') return;
    const entry = buildLogEntry(page, level, event, record);
    await runHostAction(page, 'log', entry as unknown as Record<string, unknown>);
  } catch {
    // A lost log entry must never break the step it describes.
  }
}

export interface ActionEventOptions {
  level?: LogLevel;
  correlationId?: string;
  params?: unknown;
  result?: unknown;
  error?: unknown;
  durationMs?: unknown;
}

/** Logs one event of an action run. */
export function logActionEvent(page: PageState, actionId: string, event: string, options: ActionEventOptions = {}): Promise<void> {
  const { level = 'Information', correlationId = newCorrelationId(page, actionId), ...rest } = options;
  return writeLogEntry(page, level, event, { ...rest, actionId, correlationId });
}

/** Logs one of the page's own "sys:" events. */
export function logSystemEvent(page: PageState, actionId: string, event: string, options: Omit<ActionEventOptions, 'durationMs'> = {}): Promise<void> {
  return logActionEvent(page, actionId, event, { ...options, durationMs: undefined });
}

/** Milliseconds on the page's high-resolution clock. */
export function clockMs(): number {
  return typeof performance !== 'undefined' ? performance.now() : Date.now();
}

/**
 * Runs a step as a logged pseudo-transaction: "ActionStarted", then
 * "ActionCompleted" with the summarised value or "ActionFailed" with the
 * failure, which is passed on.
 */
export async function withLoadLogging<T>(
  page: PageState,
  actionId: string,
  params: unknown,
  step: () => Promise<T> | T,
  summarize: (value: T) => unknown = (value) => value,
): Promise<T> {
  const started = clockMs();
  const correlationId = newCorrelationId(page, actionId);
  await logActionEvent(page, actionId, 'ActionStarted', { correlationId, params });
  let value: T;
  try {
    value = await step();
  } catch (failure) {
    await logActionEvent(page, actionId, 'ActionFailed', {
      level: 'Error',
      correlationId,
      durationMs: clockMs() - started,
      params,
      result: { status: 1, message: failureText(failure) },
    });
    throw failure;
  }
  let summary: unknown;
  try {
    summary = summarize(value);
  } catch {
    summary = undefined; // a summary is decoration; the step itself succeeded
  }
  await logActionEvent(page, actionId, 'ActionCompleted', { correlationId, durationMs: clockMs() - started, result: summary });
  return value;
}
