// One registry for every page cache, so one reset empties them all in a fixed
// order. The order is written down here rather than left to module loading:
// bundlers may load modules in any order, and some owners (the icon loader,
// the render-tree transform) live elsewhere and load later.
//
// Each page has its own registry, and its resets empty that page's caches.
// Cache owners declare their caches once at module load (`declareCache`);
// every registry, made before or after that, holds the declared caches, and
// registering in one registry adds to (or replaces a declared cache in) that
// registry alone.

import type { CacheRegistration, CacheRegistry, PageState } from './page-types';

export type { CacheRegistration, CacheRegistry };

/** The reset order of the page's caches. */
export const cacheResetOrder: readonly string[] = Object.freeze([
  'cache:runtime-resource-browser',
  'cache:runtime-resource-memory',
  'cache:runtime-resource-persistent',
  'cache:asset',
  'cache:data',
  'cache:lucide',
  'cache:dependency-preload',
  'cache:route',
  'cache:screen',
  'cache:render-tree',
]);

// The caches owners declared, in declaration order.
const declared = new Map<string, CacheRegistration>();

/** Declares a cache for every page state's registry; owners call it once, at module load. */
export function declareCache(registration: CacheRegistration): CacheRegistration {
  declared.set(registration.id, registration);
  return registration;
}

/** The registry of the page `owner` answers. */
export function createCacheRegistry(owner: () => PageState): CacheRegistry {
  // Registrations of this registry alone; they win over a declaration of the same id.
  const own = new Map<string, CacheRegistration>();
  const rank = (id: string): number => {
    const at = cacheResetOrder.indexOf(id);
    return at < 0 ? cacheResetOrder.length : at;
  };
  const registry: CacheRegistry = {
    register(registration) {
      own.set(registration.id, registration);
      return registration;
    },
    list() {
      // Map keeps first-insertion order; setting an existing id keeps its place.
      const all = new Map(declared);
      for (const [id, registration] of own) all.set(id, registration);
      // Array sort is stable, so unlisted ids keep their registration order.
      return [...all.values()].sort((a, b) => rank(a.id) - rank(b.id));
    },
    async resetAll() {
      for (const registration of registry.list()) await registration.reset(owner());
    },
  };
  return registry;
}
