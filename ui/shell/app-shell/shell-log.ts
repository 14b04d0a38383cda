// What the shell writes to the log: its own errors and the route loads.

import { failureText } from '../../client/errors/failure-text';
import { newCorrelationId } from '../../client/logging/correlation';
import { logSystemEvent } from '../../client/logging/log';
import type { PageState } from '../../client/page/page-state';

/** A "sys:error" entry naming where in the shell it happened. */
export function writeShellError(page: PageState, source: string, error: unknown, path: string, extra: Record<string, unknown> = {}): Promise<void> {
  return logSystemEvent(page, 'sys:error', 'Error', {
    level: 'Error',
    correlationId: newCorrelationId(page, 'app-error'),
    params: { source, path, ...extra },
    error: failureText(error),
  });
}
