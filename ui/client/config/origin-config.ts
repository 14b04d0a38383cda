// Browser mode: the page looks for app.config.json on its own web origin,
// first below the first path segment, then beside the page itself.

import { isRecord, ownValue, type JsonRecord } from './json-record';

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
