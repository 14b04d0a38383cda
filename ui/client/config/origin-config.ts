// Browser mode: the page looks for app.config.json on its own web origin,
// first below the first path segment, then beside the page itself.

import { firstPathSegment, normalizeConfigId } from '../config-id/config-id';
import { isRecord, ownValue, type JsonRecord } from '../base/json-record';

/** The normalised first non-empty segment of the page's path, or the empty text. */
export function firstPathSegmentId(): string {
  if (typeof window === 'undefined') return '';
  return normalizeConfigId(firstPathSegment(window.location.pathname) ?? '');
}

/**
 * Where a configuration may lie on the page's origin, in search order, without
 * repeats. "Beside the page" is the page's own folder (the document's base,
 * which index.html points there), not the folder of a route address such as
 * /orders/42, so a reload at any depth still finds it.
 */
export function configCandidateUrls(): string[] {
  if (typeof window === 'undefined') return [];
  const folders: string[] = [];
  const segment = firstPathSegmentId();
  if (segment !== '') folders.push(new URL(`/${segment}/`, window.location.href).href);
  folders.push(new URL('.', document.baseURI || window.location.href).href);
  // The folder itself is no candidate: a web server answers it with a page,
  // never with the configuration.
  const urls = new Set<string>();
  for (const folder of folders) {
    urls.add(new URL('app.config.json', folder).href);
    urls.add(new URL('config/app.config.json', folder).href);
  }
  return [...urls];
}

/** A JSON object fetched past the HTTP cache, or null for anything else. */
export async function fetchConfigCandidate(url: string): Promise<JsonRecord | null> {
  try {
    const response = await fetch(url, { cache: 'no-store' });
    if (!response.ok) return null;
    const value: unknown = JSON.parse(await response.text());
    return isRecord(value) ? value : null;
  } catch {
    return null;
  }
}

/** The id a configuration names for itself, normalised; the empty text when none. */
export function configIdOfRaw(raw: JsonRecord): string {
  const meta = ownValue(raw, '_meta');
  const app = ownValue(raw, 'app');
  const appId = isRecord(app) ? ownValue(app, 'id') : undefined;
  const lastIdPart =
    typeof appId === 'string' && appId.includes('.')
      ? appId.split('.').filter((part) => part !== '').pop()
      : undefined;
  const candidates = [
    isRecord(meta) ? ownValue(meta, 'configurationId') : undefined,
    ownValue(raw, 'projectId'),
    isRecord(app) ? ownValue(app, 'configurationId') : undefined,
    appId,
    lastIdPart,
    ownValue(raw, 'appName'),
    isRecord(app) ? ownValue(app, 'name') : undefined,
  ];
  for (const candidate of candidates) {
    if (typeof candidate !== 'string') continue;
    const id = normalizeConfigId(candidate);
    if (id !== '') return id;
  }
  return '';
}

const configTail = /\/(config\/)?app\.config\.json$/i;

/** The runtime base URL implied by where a configuration was found. */
export function originBaseUrl(url: string): string {
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    return '';
  }
  parsed.pathname = parsed.pathname.replace(configTail, '');
  parsed.search = '';
  parsed.hash = '';
  return parsed.href.replace(/\/+$/, '');
}

const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value !== '';

/** The found configuration with the id and base URL the loaders rely on. */
export function augmentOriginConfig(raw: JsonRecord, id: string, base: string): JsonRecord {
  const projectId = ownValue(raw, 'projectId');
  const rawWebserver = ownValue(raw, 'webserver');
  const webserver = isRecord(rawWebserver) ? rawWebserver : {};
  const baseUrl = ownValue(webserver, 'baseUrl');
  const rawMeta = ownValue(raw, '_meta');
  const meta = isRecord(rawMeta) ? rawMeta : {};
  const metaProjectId = ownValue(meta, 'projectId');
  return {
    ...raw,
    projectId: nonEmptyText(projectId) ? projectId : id,
    webserver: { ...webserver, baseUrl: nonEmptyText(baseUrl) ? baseUrl : base },
    _meta: { ...meta, projectId: nonEmptyText(metaProjectId) ? metaProjectId : id, configurationId: id },
  };
}
