// The loaders' three caches in the cache registry: the browser store, the
// memory, and the app-data store as a whole (the host's caches when there is
// a host).

import { registerCache } from '../cache/registry';
import { currentConfigId } from '../config-id/config-id';
import { isHostAvailable } from '../runtime/adapter';
import { invokeHostCommand } from '../runtime/commands';
import { browserStoreStats, clearStoredResources } from './browser-store';
import { binaryUrlMap, valueMap } from './memory';
import { forgetServerConfig } from './remote';

/** Empties the browser store's table, for every configuration. */
export async function clearBrowserResourceCache(): Promise<void> {
  await clearStoredResources();
}

/** Releases every object URL handed out and forgets everything in memory. */
export function resetRuntimeMemoryCache(): void {
  for (const url of binaryUrlMap.values()) {
    if (url.startsWith('blob:')) URL.revokeObjectURL(url);
  }
  valueMap.clear();
  binaryUrlMap.clear();
  forgetServerConfig();
}

/** Clears the app-data store: asks the host to drop its caches, else empties the browser store. */
export async function clearPersistentCache(): Promise<boolean> {
  if (isHostAvailable()) {
    try {
      await invokeHostCommand('clear_runtime_config_cache', { configId: currentConfigId() });
      return true;
    } catch {
      return false;
    }
  }
  await clearStoredResources();
  return true;
}

registerCache({ id: 'cache:runtime-resource-browser', reset: clearBrowserResourceCache, stats: browserStoreStats });
registerCache({
  id: 'cache:runtime-resource-memory',
  reset: resetRuntimeMemoryCache,
  stats: () => ({
    textCount: valueMap.size,
    binaryUrlCount: binaryUrlMap.size,
    textFiles: [...valueMap.keys()],
    binaryFiles: [...binaryUrlMap.keys()],
  }),
});
registerCache({ id: 'cache:runtime-resource-persistent', reset: clearPersistentCache });
