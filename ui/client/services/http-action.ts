// An HTTP-backed definition sent with the caller's parameters, and the rows
// an app action reports from the reply.

import type { JsonRecord } from '../base/json-record';
import { buildServiceRequest, type HttpDefinition } from './service-request';
import { extractRows, responseDataPath } from './service-response';
import type { PageState } from '../page/page-state';
import { serviceTransport } from './transports';

export interface HttpActionResult {
  rowsAffected: number;
  rows: JsonRecord[];
  data: unknown;
}

/** Builds the request and sends it through the page's transport. */
export function sendServiceRequest(page: PageState, config: { services?: unknown }, definition: HttpDefinition, params: JsonRecord = {}): Promise<unknown> {
  return serviceTransport(page).requestJson(page, buildServiceRequest(config, definition, params));
}

export async function runHttpAction(page: PageState, config: { services?: unknown }, definition: HttpDefinition, params: JsonRecord = {}): Promise<HttpActionResult> {
  const data = await sendServiceRequest(page, config, definition, params);
  const rows = extractRows(data, responseDataPath(definition));
  // A reply without rows still counts as one affected row, unless it was empty.
  const rowsAffected = rows.length > 0 ? rows.length : data === null ? 0 : 1;
  return { rowsAffected, rows, data };
}
