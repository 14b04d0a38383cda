// What the shell offers the screens it draws. It sits below the renderer's
// contexts and props, which both name it.

import type { JsonRecord } from '../../client/base/json-record';
import type { ScreenDocument } from './screen-document';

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
