// Reading a service's reply: refuse a failed status, parse the body, and find
// the rows inside whatever shape the service answers.

import { isRecord, ownValue, type JsonRecord } from '../base/json-record';
import type { ServiceRequest } from '../runtime/host-types';

/** What a transport hands back; a host reply's `fromCache` is not read. */
export interface TransportReply {
  status: number;
  ok: boolean;
  body: string;
}

/** The parsed reply, or null for 204 and an empty body. Fails on a status that is not ok. */
export function readServiceResponse(reply: TransportReply, request: Pick<ServiceRequest, 'method' | 'url'>): unknown {
  if (!reply.ok) throw new Error(`${request.method} ${new URL(request.url).pathname} returned ${reply.status}`);
  if (reply.status === 204 || reply.body === '') return null;
  // A body that is not JSON fails with the parser's own text.
  return JSON.parse(reply.body) as unknown;
}

const rowMembers: readonly string[] = ['rows', 'data', 'items', 'todos'];

function walkDataPath(reply: unknown, dataPath: string): unknown {
  let current = reply;
  for (const piece of dataPath.split('.')) {
    if (piece === '') continue;
    if (!isRecord(current) && !Array.isArray(current)) return undefined;
    current = Object.hasOwn(current, piece) ? (current as JsonRecord)[piece] : undefined;
  }
  return current;
}

/** The row records inside a reply, optionally below a dot path. */
export function extractRows(reply: unknown, dataPath?: unknown): JsonRecord[] {
  const found = typeof dataPath === 'string' ? walkDataPath(reply, dataPath) : reply;
  let candidates: unknown[] = [];
  if (Array.isArray(found)) candidates = found;
  else if (isRecord(found)) {
    const member = rowMembers.map((name) => ownValue(found, name)).find(Array.isArray);
    candidates = member ?? [found];
  }
  return candidates.filter(isRecord);
}

/** The `dataPath` of a definition's `response` record, when it has one. */
export function responseDataPath(definition: JsonRecord): string | undefined {
  const response = ownValue(definition, 'response');
  const path = isRecord(response) ? ownValue(response, 'dataPath') : undefined;
  return typeof path === 'string' ? path : undefined;
}
