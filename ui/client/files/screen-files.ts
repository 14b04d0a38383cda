// Screen files by name, prepared once and shared: a load already under way is
// joined, and loaded screens are also found by their id.

import { createMapCacheGroup } from '../cache/factories';
import { consolePrefix } from '../base/page-names';
import type { PageState } from '../page/page-types';
import { bundledScreenModules, bundledScreenPath } from '../bundled/bundled-files';
import { RemoteFetchError } from '../errors/remote-fetch-error';
import { loadRuntimeJson } from '../resources/loaders';
import { remoteFailure } from '../resources/remote';
import { styleScreenClasses } from '../styles';

export type PrepareScreen<S> = (screen: unknown, file: string) => S | Promise<S>;

const screens = createMapCacheGroup(
  'cache:screen',
  () => ({
    byFile: new Map<string, unknown>(),
    byId: new Map<string, unknown>(),
    pendingByFile: new Map<string, Promise<unknown>>(),
  }),
  {
    stats: ({ byFile, byId, pendingByFile }) => ({
      cachedCount: byFile.size,
      cachedFiles: [...byFile.keys()],
      cachedIds: [...byId.keys()],
      pendingFiles: [...pendingByFile.keys()],
    }),
  },
);

export const resetScreenFiles = (page: PageState): void => screens.reset(page);

function bundledScreen(page: PageState, configId: string, file: string): unknown {
  const key = bundledScreenPath(configId, file);
  if (Object.hasOwn(bundledScreenModules, key)) return bundledScreenModules[key];
  // The page build has no screen files; when the web server was asked and
  // failed, that failure is what went wrong, not the page build's table.
  const fetched = remoteFailure(page, `screens/${file}`);
  if (fetched) throw new RemoteFetchError(`Screen file "${file}"`, fetched);
  throw new Error(`Screen file not found: "${key}". Available: [${Object.keys(bundledScreenModules).join(', ')}]`);
}

async function loadScreen<S>(page: PageState, file: string, prepare: PrepareScreen<S>, configId: string, fileKey: string): Promise<S> {
  const value = await loadRuntimeJson(page, {
    relativePath: `screens/${file}`,
    resourceType: 'screen',
    bundled: () => bundledScreen(page, configId, file),
  });
  if (value === null || value === undefined) throw new Error(`Screen file could not be loaded: "${file}"`);
  // The screen's own utility classes apply before it is shown.
  await styleScreenClasses(page, value);
  const screen = await prepare(value, file);
  const { byFile, byId } = screens.maps(page);
  byFile.set(fileKey, screen);
  const id: unknown = typeof screen === 'object' && screen !== null ? (screen as { id?: unknown }).id : undefined;
  if (typeof id === 'string') byId.set(`${configId}:${id}`, screen);
  return screen;
}

/** The prepared screen of a file; fails when the file cannot be loaded (and is tried again next time). */
export function loadScreenFileCached<S>(page: PageState, file: string, prepare: PrepareScreen<S>, configId = page.configId): Promise<S> {
  const fileKey = `${configId}:${file}`;
  const { byFile, pendingByFile } = screens.maps(page);
  if (byFile.has(fileKey)) {
    console.debug(`${consolePrefix} screen cache hit`, file);
    return Promise.resolve(byFile.get(fileKey) as S);
  }
  const pending = pendingByFile.get(fileKey);
  if (pending) return pending as Promise<S>;
  const load = loadScreen(page, file, prepare, configId, fileKey).finally(() => {
    // Only this load's own entry: a reset may have made room for a newer one.
    if (pendingByFile.get(fileKey) === load) pendingByFile.delete(fileKey);
  });
  pendingByFile.set(fileKey, load);
  return load;
}

/** A loaded screen by its id, or null. */
export function getCachedScreenById<S>(page: PageState, screenId: string, configId = page.configId): S | null {
  const key = `${configId}:${screenId}`;
  const { byId } = screens.maps(page);
  return byId.has(key) ? (byId.get(key) as S) : null;
}
