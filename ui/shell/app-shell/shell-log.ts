// What the shell writes to the log: its own errors and the route loads.

import { failureText } from '../../client/errors/failure-text';
import { newCorrelationId } from '../../client/logging/correlation';
import { logSystemEvent } from '../../client/logging/log';

/** A "sys:error" entry naming where in the shell it happened. */
export function writeShellError(source: string, error: unknown, path: string, extra: Record<string, unknown> = {}): Promise<void> {
  return logSystemEvent('sys:error', 'Error', {
    level: 'Error',
    correlationId: newCorrelationId('app-error'),
    params: { source, path, ...extra },
    error: failureText(error),
  });
}
