// Typed wrappers over the host commands. Each sends exactly the argument
// record the host expects; configId is the host configuration id, which the
// host ignores.

import type { PageState } from '../page/page-state';
import { invokeHostCommand } from './commands';
import type { ActionResult, ResourceQuery, ServiceRequest, ServiceResponse } from './host-types';

/** Lets the host prepare its runtime data; nothing happens outside the host. */
export async function initializeRuntimeData(page: PageState): Promise<void> {
  if (page.store !== 'host') return;
  await invokeHostCommand(page, 'initialize_runtime_data', { configId: page.hostConfigId });
}

/** The configuration id the host was started with; null outside the host. */
export async function readHostActiveConfigId(page: PageState): Promise<string | null> {
  if (page.store !== 'host') return null;
  const id = await invokeHostCommand(page, 'read_active_config_id');
  return typeof id === 'string' ? id : null;
}

/** Rows of a host-owned resource. Callers check availability first. */
export async function queryHostResource(page: PageState, query: ResourceQuery): Promise<unknown[]> {
  const args: Record<string, unknown> = {
    configId: page.hostConfigId,
    resourceId: query.resourceId,
    columns: query.columns ?? [],
  };
  // An absent sort stays absent: the host must not see a key nobody set.
  if (query.sort !== undefined) args.sort = query.sort;
  args.params = query.params ?? {};
  const rows = await invokeHostCommand(page, 'query_resource', args);
  return Array.isArray(rows) ? rows : [];
}

/** Runs a host-owned app action. Callers check availability first. */
export async function runHostAction(page: PageState, actionId: string, params: Record<string, unknown> = {}): Promise<ActionResult> {
  return (await invokeHostCommand(page, 'run_app_action', { configId: page.hostConfigId, actionId, params })) as ActionResult;
}

/** Sends an HTTP service request through the host. Callers check availability first. */
export async function requestHostService(page: PageState, request: ServiceRequest): Promise<ServiceResponse> {
  return (await invokeHostCommand(page, 'request_service', { request })) as ServiceResponse;
}
