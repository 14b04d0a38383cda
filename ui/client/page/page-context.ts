// The page state in the component tree: the root provides it once, and a
// component reaches it only from there (getPageState), so a test can mount a
// tree over a state of its own.

import { getContext, hasContext, setContext } from 'svelte';
import { pageState, type PageState } from './page-state';

/** The Svelte context key under which the page state is provided. */
export const pageStateContextKey: unique symbol = Symbol('page-state');

/** Provides the state to the calling component's tree; call during component set-up. */
export function providePageState(state: PageState = pageState()): PageState {
  return setContext(pageStateContextKey, state);
}

/** The state provided above the calling component, else the page's own; call during component set-up. */
export function getPageState(): PageState {
  return hasContext(pageStateContextKey) ? getContext<PageState>(pageStateContextKey) : pageState();
}
