// The app-action runner and resource queries as the screen runtime uses them.
// (Placeholder until the client's action runner lands; replaced by re-exports.)

import type { AppConfig } from '../../client/config/app-config';

export class AppActionBusinessError extends Error {}

export function findActionDefinition(_config: AppConfig, _actionId: string): unknown {
  return null;
}

export async function runAppAction(
  _config: AppConfig,
  _request: { actionId: string; params: Record<string, unknown>; skipOutsideHost: boolean },
): Promise<{ action: Record<string, unknown>; result?: unknown; navigate?: string }> {
  throw new Error('not available');
}

export async function queryResource(_config: AppConfig, _query: Record<string, unknown>): Promise<unknown[] | null> {
  return null;
}
