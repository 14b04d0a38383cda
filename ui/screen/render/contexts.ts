// The component contexts that connect the renderer with what surrounds it:
// the shell, the screen lookups and renderers, the configuration and the
// owner of the screen being drawn. Every one may be absent, so a renderer
// works inside a test or a harness page without a shell.

import { getContext, hasContext, type Component } from 'svelte';
import type { AppConfig } from '../../client/base/app-config';
import type { ScreenDocument } from './screen-document';
import type { BoundScreenRendererProps, ScreenRendererProps } from './renderer-props';
import type { ShellContext } from './shell-context';

export { resourceOwnerContextKey } from '../../client/errors/resource-load-error';
export type { NavigationItem, ShellContext } from './shell-context';

export const shellContextKey = 'orvex-shell';
export const screenRendererContextKey = 'orvex-screen-renderer';
export const appConfigContextKey = 'orvex-app-config';

export interface ScreenRendererContext {
  screenById(config: AppConfig, id: string): ScreenDocument | null | undefined;
  loadScreenById(config: AppConfig, id: string): Promise<ScreenDocument>;
  ScreenRenderer: Component<ScreenRendererProps>;
  BoundScreenRenderer: Component<BoundScreenRendererProps>;
}

/** The configuration getter the shell provides under "orvex-app-config". */
export type AppConfigContext = () => AppConfig;

// Read during component set-up only.
export function readShellContext(): ShellContext | undefined {
  return hasContext(shellContextKey) ? getContext<ShellContext>(shellContextKey) : undefined;
}

export function readScreenRendererContext(): ScreenRendererContext | undefined {
  return hasContext(screenRendererContextKey) ? getContext<ScreenRendererContext>(screenRendererContextKey) : undefined;
}
