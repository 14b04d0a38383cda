// The screen-renderer context: the screen lookups a shell (or a test page)
// supplies, with this folder's two screen renderers.

import { setContext } from 'svelte';
import BoundScreenRenderer from './BoundScreenRenderer.svelte';
import { screenRendererContextKey, type ScreenRendererContext } from './contexts';
import ScreenRenderer from './ScreenRenderer.svelte';

export function screenRendererContext(lookups: Pick<ScreenRendererContext, 'screenById' | 'loadScreenById'>): ScreenRendererContext {
  return { ...lookups, ScreenRenderer, BoundScreenRenderer };
}

/** Provides the context to the calling component's tree; call during component set-up. */
export function provideScreenRenderers(lookups: Pick<ScreenRendererContext, 'screenById' | 'loadScreenById'>): ScreenRendererContext {
  return setContext(screenRendererContextKey, screenRendererContext(lookups));
}
