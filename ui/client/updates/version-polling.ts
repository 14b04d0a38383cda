// Runtime version polling: the remote server may publish "_runtime/version.json"
// listing the configuration's current files with a digest. When the digest
// changes, every listed file is stored in the app-data store, the page's
// resource caches are emptied and "dravelin:runtime-resources-updated" tells
// the page, which reloads. The build sets no polling interval, so start-up
// never calls any of this; only the browser's remote fetch can see the file
// (in the host every check answers false without fetching it).

import { isRecord, ownValue, parseJson } from '../base/json-record';
import { pageEvents } from '../base/page-names';
import { resetRouteMatches } from '../cache/route-cache';
import { resetAssetUrls } from '../files/asset-files';
import { resetDataFiles } from '../files/data-files';
import { resetScreenFiles } from '../files/screen-files';
import { resetIcons } from '../icons/icon-loader';
import type { PageState } from '../page/page-state';
import { readHostActiveConfigId } from '../runtime/host';
import { readAppDataText, writeAppDataText } from '../resources/app-data';
import { resetRuntimeMemoryCache } from '../resources/loaders';
import { fetchRemoteText, remoteBaseUrl } from '../resources/remote';

export const runtimeManifestPath = '_runtime/version.json';
/** The least spacing of checks, and the smallest polling interval. */
export const minimumCheckSpacingMs = 5000;
// Fixed at build time; this build sets none, so polling is off.
const buildPollingIntervalMs = 0;

export interface RuntimeManifestFile {
  path: string;
  kind: string;
  sha256: string;
  sizeBytes?: number;
}

export interface RuntimeVersionManifest {
  schema: string;
  project: string;
  generatedAt: string;
  digest: string;
  files: RuntimeManifestFile[];
}

export interface CheckOptions {
  reason?: string;
  force?: boolean;
  notify?: boolean;
}

interface PollingState {
  stop: (() => void) | null;
  inFlight: Promise<boolean> | null;
  /** Clock time of the last check start; null until the first check. */
  lastStart: number | null;
  digests: Map<string, string>;
}

const polling = (page: PageState): PollingState =>
  page.storage('version-polling', () => ({ stop: null, inFlight: null, lastStart: null, digests: new Map() }));

const textOr = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The manifest as read, or null when its digest or file list is missing. */
export function parseRuntimeManifest(text: string): RuntimeVersionManifest | null {
  const parsed = parseJson(text);
  if (!parsed || !isRecord(parsed.value)) return null;
  const raw = parsed.value;
  const digest = ownValue(raw, 'digest');
  const files = ownValue(raw, 'files');
  if (typeof digest !== 'string' || !Array.isArray(files)) return null;
  const kept: RuntimeManifestFile[] = [];
  for (const entry of files) {
    if (!isRecord(entry) || typeof ownValue(entry, 'path') !== 'string') continue;
    const size = ownValue(entry, 'sizeBytes');
    kept.push({
      path: (entry.path as string).replace(/^\//, '').replaceAll('\\', '/'),
      kind: textOr(ownValue(entry, 'kind')),
      sha256: textOr(ownValue(entry, 'sha256')),
      ...(typeof size === 'number' ? { sizeBytes: size } : {}),
    });
  }
  return { schema: textOr(ownValue(raw, 'schema')), project: textOr(ownValue(raw, 'project')), generatedAt: textOr(ownValue(raw, 'generatedAt')), digest, files: kept };
}

export function isVersionPollingEnabled(): boolean {
  return buildPollingIntervalMs > 0;
}

// What new runtime files make stale, emptied in this order.
const cachesEmptiedOnUpdate: readonly ((page: PageState) => unknown)[] = [
  resetRouteMatches,
  resetScreenFiles,
  resetDataFiles,
  resetAssetUrls,
  resetIcons,
  resetRuntimeMemoryCache,
];

async function emptyResourceCaches(page: PageState): Promise<void> {
  for (const reset of cachesEmptiedOnUpdate) await reset(page);
}

async function knownDigest(page: PageState, state: PollingState, configId: string): Promise<string> {
  const seen = state.digests.get(configId);
  if (seen !== undefined) return seen;
  const stored = await readAppDataText(page, runtimeManifestPath);
  return (stored ? parseRuntimeManifest(stored)?.digest : undefined) ?? '';
}

async function runCheck(page: PageState, state: PollingState, configId: string, reason: string, notify: boolean): Promise<boolean> {
  if ((await remoteBaseUrl(page)) === '') return false;
  const fetched = await fetchRemoteText(page, runtimeManifestPath);
  if (!fetched) return false;
  const manifest = parseRuntimeManifest(fetched.text);
  if (!manifest) return false;
  if (manifest.digest !== '' && manifest.digest === (await knownDigest(page, state, configId))) {
    state.digests.set(configId, manifest.digest);
    return false;
  }
  for (const file of manifest.files) {
    const text = await fetchRemoteText(page, file.path);
    if (!text || text.text === '') return false;
    await writeAppDataText(page, file.path, text.text);
  }
  await writeAppDataText(page, runtimeManifestPath, fetched.text);
  state.digests.set(configId, manifest.digest);
  await emptyResourceCaches(page);
  if (notify && typeof window !== 'undefined') {
    const detail = { configId, reason, digest: manifest.digest, fileCount: manifest.files.length };
    window.dispatchEvent(new CustomEvent(pageEvents.runtimeResourcesUpdated, { detail }));
  }
  return true;
}

/** True when new runtime files were installed. */
export async function checkRuntimeVersion(page: PageState, options: CheckOptions = {}): Promise<boolean> {
  const { reason = 'manual', force = false, notify = true } = options;
  const hostId = await readHostActiveConfigId(page);
  if (hostId !== null) page.activateConfig(hostId);
  const configId = hostId ?? page.configId;
  const state = polling(page);
  const now = Date.now();
  if (!force && state.lastStart !== null && now - state.lastStart < minimumCheckSpacingMs) return false;
  if (state.inFlight) return state.inFlight;
  state.lastStart = now;
  const check = runCheck(page, state, configId, reason, notify).finally(() => {
    if (state.inFlight === check) state.inFlight = null;
  });
  state.inFlight = check;
  return check;
}

/** Stops the active polling, if any. */
export function stopVersionPolling(page: PageState): void {
  polling(page).stop?.();
}

/** Starts checking on an interval (at least every 5 s) and on focus, visibility and going online. */
export function startVersionPolling(page: PageState, intervalMs: number = buildPollingIntervalMs): () => void {
  stopVersionPolling(page);
  if (typeof window === 'undefined') return () => {};
  const interval = intervalMs <= 0 ? 0 : Math.max(intervalMs, minimumCheckSpacingMs);
  const check = (reason: string, force = false) => void checkRuntimeVersion(page, { reason, force }).catch(() => {});
  const timer = interval > 0 ? setInterval(() => check('interval'), interval) : null;
  const onFocus = () => check('focus');
  const onVisible = () => {
    if (document.visibilityState === 'visible') check('visibility');
  };
  const onOnline = () => check('online', true);
  window.addEventListener('focus', onFocus);
  document.addEventListener('visibilitychange', onVisible);
  window.addEventListener('online', onOnline);
  const state = polling(page);
  const stop = () => {
    if (timer !== null) clearInterval(timer);
    window.removeEventListener('focus', onFocus);
    document.removeEventListener('visibilitychange', onVisible);
    window.removeEventListener('online', onOnline);
    if (state.stop === stop) state.stop = null;
  };
  state.stop = stop;
  return stop;
}
