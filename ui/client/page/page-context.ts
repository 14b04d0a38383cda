// The page state in the component tree: the root provides it once, and a
// component reaches it only from there (getPageState), so a test mounts a
// tree over a state of its own.

import { getContext, hasContext, setContext } from 'svelte';
import type { PageState } from './page-state';

/** The Svelte context key under which the page state is provided. */
export const pageStateContextKey: unique symbol = Symbol('page-state');

/** Provides the state to the calling component's tree; call during component set-up. */
export function providePageState(state: PageState): PageState {
  return setContext(pageStateContextKey, state);
}

/** The state provided above the calling component; call during component set-up. */
export function getPageState(): PageState {
  // A tree drawn without its page would read and write another page's state.
  if (!hasContext(pageStateContextKey)) throw new Error('No page state is provided to this component tree.');
  return getContext<PageState>(pageStateContextKey);
}
