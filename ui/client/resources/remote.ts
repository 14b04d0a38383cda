// Browser mode: runtime files fetched from the configuration's web server.
// In the desktop host the page never fetches them; the host does.

import type { PageState } from '../page/page-types';
import { runtimeBaseUrl } from '../config-id/config-id';
import { isRecord, parseJson } from '../base/json-record';
import { failureText } from '../errors/failure-text';
import type { RemoteFetchFailure } from '../errors/remote-fetch-error';
import { readAppDataText } from './app-data';
import { normalizeResourcePath } from './kinds';
import { runtimeMemory, type ServerConfig } from './memory';
import { resourceKey, utf8Size } from './resource-key';

export type { ServerConfig };

/** Forgets the server configuration, so the next remote load makes it again. */
export function forgetServerConfig(page: PageState): void {
  runtimeMemory.maps(page).serverConfigs.clear();
}

const nonEmptyText = (value: unknown): value is string => typeof value === 'string' && value !== '';

// The configuration through the loaders' memory, else the app-data store.
async function appConfigForServer(page: PageState): Promise<unknown> {
  const key = resourceKey(page.configId, 'app.config.json');
  const { values } = runtimeMemory.maps(page);
  if (values.has(key)) return values.get(key);
  const text = await readAppDataText(page, 'app.config.json');
  const parsed = text ? parseJson(text) : null;
  if (!parsed) return undefined;
  values.set(key, parsed.value);
  return parsed.value;
}

// The first base URL the configuration names under webserver, server or sync.
// Only text counts: an object there would otherwise turn into "[object Object]".
function configuredBaseUrl(config: unknown): string | undefined {
  if (!isRecord(config)) return undefined;
  for (const section of ['webserver', 'server', 'sync']) {
    const entry = Object.hasOwn(config, section) ? config[section] : undefined;
    if (!isRecord(entry)) continue;
    for (const field of ['baseUrl', 'url']) {
      const value = Object.hasOwn(entry, field) ? entry[field] : undefined;
      if (typeof value === 'string') return value;
    }
  }
  return undefined;
}

async function makeServerConfig(page: PageState, configId: string): Promise<ServerConfig | null> {
  const serverText = await readAppDataText(page, 'server.config.json');
  if (serverText) {
    // A server configuration that is not JSON disables the remote source.
    const parsed = parseJson(serverText);
    return parsed && isRecord(parsed.value) ? (parsed.value as ServerConfig) : null;
  }
  const configured = configuredBaseUrl(await appConfigForServer(page));
  const baseUrl = nonEmptyText(configured) ? configured : runtimeBaseUrl(configId);
  return baseUrl !== '' ? { baseUrl } : null;
}

/** The server configuration of the page's id: a record with baseUrl or url, or null. */
export function runtimeServerConfig(page: PageState): Promise<ServerConfig | null> {
  // Made once per configuration id (only the latest is kept), until the memory reset.
  const configId = page.configId;
  const { serverConfigs } = runtimeMemory.maps(page);
  let pending = serverConfigs.get(configId);
  if (pending === undefined) {
    pending = makeServerConfig(page, configId).catch(() => null);
    serverConfigs.clear();
    serverConfigs.set(configId, pending);
  }
  return pending;
}

/** The base URL of the server configuration, or the empty text. */
export async function remoteBaseUrl(page: PageState): Promise<string> {
  const config = await runtimeServerConfig(page);
  if (!config) return '';
  if (nonEmptyText(config.baseUrl)) return config.baseUrl;
  if (nonEmptyText(config.url)) return config.url;
  return '';
}

/** Why the last fetch of the file from the web server failed; undefined when it was not fetched or the last fetch succeeded. */
export function remoteFailure(page: PageState, relativePath: string): RemoteFetchFailure | undefined {
  return runtimeMemory.maps(page).remoteFailures.get(resourceKey(page.configId, relativePath));
}

// An error names the whole address, also when the base URL was a path on the page's origin.
function absoluteUrl(url: string): string {
  try {
    return new URL(url, typeof location === 'undefined' ? undefined : location.href).href;
  } catch {
    return url;
  }
}

async function fetchRemote(page: PageState, relativePath: string): Promise<Response | null> {
  if (page.store === 'host') return null;
  const base = await remoteBaseUrl(page);
  if (base === '') return null;
  const url = `${base.replace(/\/+$/, '')}/${normalizeResourcePath(relativePath)}`;
  const key = resourceKey(page.configId, relativePath);
  const { remoteFailures } = runtimeMemory.maps(page);
  const remember = (failure: Omit<RemoteFetchFailure, 'url'>) => remoteFailures.set(key, { url: absoluteUrl(url), ...failure });
  let response: Response;
  try {
    response = await fetch(url, { cache: 'no-store' });
  } catch (error) {
    // A network failure and a refused cross-origin answer look the same here.
    remember({ status: null, statusText: '', error: failureText(error) });
    throw error;
  }
  if (!response.ok) {
    remember({ status: response.status, statusText: response.statusText, error: '' });
    return null;
  }
  remoteFailures.delete(key);
  return response;
}

export async function fetchRemoteText(page: PageState, relativePath: string): Promise<{ text: string; sizeBytes: number } | null> {
  try {
    const response = await fetchRemote(page, relativePath);
    if (!response) return null;
    const text = await response.text();
    return { text, sizeBytes: utf8Size(text) };
  } catch {
    return null;
  }
}

export async function fetchRemoteBinary(page: PageState, relativePath: string): Promise<{ bytes: Uint8Array; sizeBytes: number } | null> {
  try {
    const response = await fetchRemote(page, relativePath);
    if (!response) return null;
    const bytes = new Uint8Array(await response.arrayBuffer());
    return { bytes, sizeBytes: bytes.length };
  } catch {
    return null;
  }
}
