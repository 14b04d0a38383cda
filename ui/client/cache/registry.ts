// One registry for every page cache, so one reset empties them all in a fixed
// order. The order is written down here rather than left to module loading:
// bundlers may load modules in any order, and some owners (the icon loader,
// the render-tree transform) live elsewhere and load later.

export interface CacheRegistration {
  id: string;
  reset: () => unknown;
  stats?: () => Record<string, unknown>;
}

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

// Map keeps first-registration order; setting an existing id keeps its place.
const registrations = new Map<string, CacheRegistration>();

/** Adds a cache to the registry; a second registration of an id replaces the first in place. */
export function registerCache(registration: CacheRegistration): CacheRegistration {
  registrations.set(registration.id, registration);
  return registration;
}

/** Registrations in reset order: the fixed ids first, any others after them as registered. */
export function registeredCaches(): CacheRegistration[] {
  const rank = (id: string): number => {
    const at = cacheResetOrder.indexOf(id);
    return at < 0 ? cacheResetOrder.length : at;
  };
  // Array sort is stable, so unlisted ids keep their registration order.
  return [...registrations.values()].sort((a, b) => rank(a.id) - rank(b.id));
}

/** Runs every reset in order, awaiting each; the first failure stops the walk and is passed on. */
export async function resetAllCaches(): Promise<void> {
  for (const registration of registeredCaches()) await registration.reset();
}
