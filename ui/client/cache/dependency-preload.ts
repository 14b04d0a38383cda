// Screens whose sub-screens, assets and icons have started preloading, so each
// loaded screen object starts that once.

import { createWeakSetCache } from './factories';

const started = createWeakSetCache<object>('cache:dependency-preload');

export function isDependencyPreloadStarted(screen: object): boolean {
  return started.has(screen);
}

export function markDependencyPreloadStarted(screen: object): void {
  started.add(screen);
}
