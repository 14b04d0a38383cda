// A page's cache registry: cache owners declare their caches once at module
// load with declareCache; registerCache adds one to the given page's registry
// alone.

import { cacheResetOrder, declareCache, type CacheRegistration } from '../page/cache-registry';
import type { PageState } from '../page/page-state';

export { cacheResetOrder, declareCache, type CacheRegistration };

/** Adds a cache to the page's registry; a second registration of an id replaces the first in place. */
export function registerCache(page: PageState, registration: CacheRegistration): CacheRegistration {
  return page.caches.register(registration);
}

/** Registrations in reset order: the fixed ids first, any others after them as registered. */
export function registeredCaches(page: PageState): CacheRegistration[] {
  return page.caches.list();
}

/** Runs every reset in order, awaiting each; the first failure stops the walk and is passed on. */
export function resetAllCaches(page: PageState): Promise<void> {
  return page.caches.resetAll();
}
