// Screens whose sub-screens, assets and icons have started preloading, so each
// loaded screen object starts that once per page.

import type { PageState } from '../page/page-types';
import { createWeakSetCache } from './factories';

const started = createWeakSetCache<object>('cache:dependency-preload');

export function isDependencyPreloadStarted(page: PageState, screen: object): boolean {
  return started.has(page, screen);
}

export function markDependencyPreloadStarted(page: PageState, screen: object): void {
  started.add(page, screen);
}
