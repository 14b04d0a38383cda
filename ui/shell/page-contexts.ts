// What the shell hands every drawn tree: the page object and the components
// that draw catalogue keys. AppRoot provides both; a test or a harness page
// mounts a tree with them as its context instead.
import { providePageState, pageStateContextKey } from '../client/page/page-context';
import type { PageState } from '../client/page/page-state';
import { componentsContextKey, provideComponents } from '../screen/render/component-lookup';
import { componentForKey } from './registry';

/** Provides the page and its components to the calling component's tree; call during component set-up. */
export function providePage(page: PageState): void {
  providePageState(page);
  provideComponents(componentForKey);
}

/** The same contexts as a map, for `mount(…, { context })`. */
export function pageContexts(page: PageState): Map<symbol, unknown> {
  return new Map<symbol, unknown>([
    [pageStateContextKey, page],
    [componentsContextKey, componentForKey],
  ]);
}
