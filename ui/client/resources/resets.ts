// The loaders' three caches in the cache registry: the browser store, the
// memory, and the app-data store as a whole (the host's caches when there is
// a host).

import { declareCache } from '../cache/registry';
import type { PageState } from '../page/page-types';
import { clearAppData } from './app-data';
import { browserStoreStats, clearStoredResources } from './browser-store';
import { runtimeMemory } from './memory';

/** Empties the browser store's table, for every configuration. */
export async function clearBrowserResourceCache(page: PageState): Promise<void> {
  await clearStoredResources(page);
}

/** Releases every object URL handed out and forgets everything in memory. */
export function resetRuntimeMemoryCache(page: PageState): void {
  runtimeMemory.reset(page);
}

/** Clears the app-data store: asks the host to drop its caches, else empties the browser store. */
export function clearPersistentCache(page: PageState): Promise<boolean> {
  return clearAppData(page);
}

declareCache({ id: 'cache:runtime-resource-browser', reset: clearBrowserResourceCache, stats: browserStoreStats });
declareCache({ id: 'cache:runtime-resource-persistent', reset: clearPersistentCache });
