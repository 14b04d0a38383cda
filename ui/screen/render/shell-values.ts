// The `shell` record of every evaluation scope: the shell's current values,
// or their empty forms when there is no shell (tests, harness pages).

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import type { AppConfig } from '../../client/base/app-config';
import type { ShellContext } from './shell-context';

export interface ShellValues extends JsonRecord {
  currentPath: string;
  mobileNavOpen: boolean;
  fullscreen: boolean;
  fullscreenClassName: string;
  fullscreenStyle: string;
  routeParams: JsonRecord;
  loadingScreen: boolean;
  hasActiveScreen: boolean;
  activeScreenId: string;
  routeAuth: string;
  routeAuthState: string;
  routeRequiresAdmin: boolean;
  unauthenticatedRoute: unknown;
  unauthorizedRoute: unknown;
}

export function buildShellValues(shell: ShellContext | undefined, config: AppConfig): ShellValues {
  const auth: JsonRecord = isRecord(config.auth) ? config.auth : {};
  const routes = { unauthenticatedRoute: auth.unauthenticatedRoute, unauthorizedRoute: auth.unauthorizedRoute };
  if (shell === undefined) {
    return {
      currentPath: '', mobileNavOpen: false, fullscreen: false, fullscreenClassName: '', fullscreenStyle: '',
      routeParams: {}, loadingScreen: false, hasActiveScreen: false, activeScreenId: '',
      routeAuth: '', routeAuthState: '', routeRequiresAdmin: false, ...routes,
    };
  }
  const loaded = shell.loadedScreen();
  return {
    currentPath: shell.currentPath(),
    mobileNavOpen: shell.isMobileNavOpen(),
    fullscreen: shell.isFullscreen(),
    fullscreenClassName: shell.fullscreenClassName(),
    fullscreenStyle: shell.fullscreenStyle(),
    routeParams: shell.routeParams(),
    loadingScreen: shell.isLoadingScreen(),
    hasActiveScreen: isRecord(loaded),
    activeScreenId: isRecord(loaded) && typeof loaded.id === 'string' ? loaded.id : '',
    routeAuth: shell.routeAuth(),
    routeAuthState: shell.routeAuthState(),
    routeRequiresAdmin: shell.routeRequiresAdmin(),
    ...routes,
  };
}
