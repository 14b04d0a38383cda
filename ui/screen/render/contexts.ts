// The component contexts that connect the renderer with what surrounds it:
// the shell, the screen lookups and renderers, the configuration and the
// owner of the screen being drawn. Every one may be absent, so a renderer
// works inside a test or a harness page without a shell.

import { getContext, hasContext, type Component } from 'svelte';
import type { JsonRecord } from '../../client/base/json-record';
import type { AppConfig } from '../../client/base/app-config';
import type { ScreenDocument } from './screen-document';
import type { BoundScreenRendererProps, ScreenRendererProps } from './renderer-props';

export { resourceOwnerContextKey } from '../../client/errors/resource-load-error';

export const shellContextKey = 'orvex-shell';
export const screenRendererContextKey = 'orvex-screen-renderer';
export const appConfigContextKey = 'orvex-app-config';

export interface NavigationItem {
  id: string;
  label: string;
  route?: string;
  actionId?: string;
}

/** What the shell offers; every entry is a function, so readers always see the current value. */
export interface ShellContext {
  currentPath(): string;
  isFullscreen(): boolean;
  routeParams(): JsonRecord;
  routeAuth(): string;
  routeAuthState(): string;
  routeRequiresAdmin(): boolean;
  fullscreenClassName(): string;
  fullscreenStyle(): string;
  isLoadingScreen(): boolean;
  loadedScreen(): ScreenDocument | null | undefined;
  isMobileNavOpen(): boolean;
  setScreenScroll(element: HTMLElement | null): void;
  navigate(path: string): void;
  activateNavigationItem(item: NavigationItem): void;
  openMobileNav(): void;
  closeMobileNav(): void;
  toggleMobileNav(): void;
}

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
