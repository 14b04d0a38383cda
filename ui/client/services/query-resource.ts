// Where a resource's rows come from: its HTTP service, its preview rows, the
// browser's built-in resources, or the host. Columns and sort matter only to
// the host.

import { isRecord, ownValue, type JsonRecord } from '../base/json-record';
import type { PageState } from '../page/page-state';
import { queryHostResource } from '../runtime/host';
import type { ResourceQuery } from '../runtime/host-types';
import { browserResource } from '../todo-store';
import { sendServiceRequest } from './http-action';
import { extractRows, responseDataPath } from './service-response';

function findResource(config: { data?: unknown }, resourceId: string): JsonRecord | null {
  const resources = isRecord(config.data) ? ownValue(config.data, 'resources') : undefined;
  if (!Array.isArray(resources)) return null;
  return resources.find((entry): entry is JsonRecord => isRecord(entry) && entry.id === resourceId) ?? null;
}

/** Naming a service or a path, or the method "HTTP" in any case, makes a resource HTTP-backed. */
export function isHttpBackedResource(resource: JsonRecord): boolean {
  const present = (key: string): boolean => ownValue(resource, key) !== undefined && ownValue(resource, key) !== null;
  const method = ownValue(resource, 'method');
  return present('service') || present('path') || (typeof method === 'string' && method.toUpperCase() === 'HTTP');
}

/** The query's rows, or null when nothing can answer. */
export async function queryResource(page: PageState, config: { data?: unknown; services?: unknown }, query: ResourceQuery): Promise<unknown[] | null> {
  const resource = findResource(config, query.resourceId);
  const provider = resource ? ownValue(resource, 'provider') : undefined;
  if (resource && isHttpBackedResource(resource)) {
    const reply = await sendServiceRequest(page, config, resource, query.params ?? {});
    return extractRows(reply, responseDataPath(resource));
  }
  if (provider === 'static' || provider === 'mock') {
    const preview = ownValue(resource!, 'previewRows');
    return Array.isArray(preview) ? preview.filter(isRecord) : [];
  }
  const hostAvailable = page.store === 'host';
  if (provider === 'runtime' && !hostAvailable) return browserResource(page, query.resourceId);
  if (hostAvailable) return queryHostResource(page, query);
  return null;
}
