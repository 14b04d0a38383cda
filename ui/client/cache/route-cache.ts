// Route matches per configuration object and path. Keyed by the object's
// identity, so a newly loaded configuration starts with no matches even when
// its contents are equal.

import type { PageState } from '../page/page-types';
import { createWeakCache } from './factories';

const routeMatches = createWeakCache<object, Map<string, unknown>>('cache:route');

export const resetRouteMatches = (page: PageState): void => routeMatches.reset(page);

export function getCachedRouteMatch<M>(page: PageState, config: object, path: string): M | null {
  const byPath = routeMatches.get(page, config);
  return byPath?.has(path) ? (byPath.get(path) as M) : null;
}

export function cacheRouteMatch<M>(page: PageState, config: object, path: string, match: M): void {
  let byPath = routeMatches.get(page, config);
  if (!byPath) {
    byPath = new Map();
    routeMatches.set(page, config, byPath);
  }
  byPath.set(path, match);
}
