// Route matches per configuration object and path. Keyed by the object's
// identity, so a newly loaded configuration starts with no matches even when
// its contents are equal.

import { createWeakCache } from './factories';

const routeMatches = createWeakCache<object, Map<string, unknown>>('cache:route');

export const resetRouteMatches = (): void => routeMatches.reset();

export function getCachedRouteMatch<M>(config: object, path: string): M | null {
  const byPath = routeMatches.get(config);
  return byPath?.has(path) ? (byPath.get(path) as M) : null;
}

export function cacheRouteMatch<M>(config: object, path: string, match: M): void {
  let byPath = routeMatches.get(config);
  if (!byPath) {
    byPath = new Map();
    routeMatches.set(config, byPath);
  }
  byPath.set(path, match);
}
