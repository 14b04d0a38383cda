// The shell's state and what changes it: the current path and the history,
// the route loads with their sequence numbers, the screen "app", the resource
// error and the mobile navigation. AppShell.svelte renders it and provides
// its context.

import { untrack } from 'svelte';
import type { JsonRecord } from '../../client/base/json-record';
import { isRecord, ownValue } from '../../client/base/json-record';
import { pageEvents } from '../../client/base/page-names';
import { runAppAction } from '../../client/actions/run-app-action';
import type { AppConfig, RouteDefinition } from '../../client/base/app-config';
import { ResourceLoadError, toResourceLoadError } from '../../client/errors/resource-load-error';
import { failureText } from '../../client/errors/failure-text';
import { newCorrelationId } from '../../client/logging/correlation';
import { clockMs, logActionEvent } from '../../client/logging/log';
import type { PageState } from '../../client/page/page-state';
import { initializeRuntimeData } from '../../client/runtime/host';
import type { NavigationItem, ShellContext } from '../../screen/render/shell-context';
import type { ScreenDocument } from '../../screen/render/screen-document';
import { screenConditionReader } from '../../screen/render/screen-conditions';
import { addStateDefaults, screenStores, type ScreenStores } from '../../screen/render/screen-scope';
import { buildShellValues } from '../../screen/render/shell-values';
import { emitDebugLog } from '../../screen/runtime/debug-events';
import { resolveRoute } from '../routing/match-route';
import type { ScreenLoader, ShownParts } from '../routing/screen-loader';
import { adaptToAndroidHost } from './android-host';
import { fullscreenChrome, fullscreenStyle } from './fullscreen-style';
import { writeShellError } from './shell-log';
import { defaultRoutePath, startPath } from './start-path';

const textOr = (value: unknown): string => (typeof value === 'string' ? value : '');
const screenIdOf = (screen: unknown): string => (isRecord(screen) ? textOr(ownValue(screen, 'id')) : '');

function pageLocation(): string {
  return typeof location === 'undefined' ? '' : `${location.pathname}${location.search}`;
}

export class ShellController {
  #config: () => AppConfig;
  currentPath = $state('');
  navigationSource = $state('startup');
  loadSequence = 0;
  routingReady = $state(false);
  loadingScreen = $state(false);
  loadedScreen: ScreenDocument | null = $state.raw(null);
  appScreen: ScreenDocument | null = $state.raw(null);
  /**
   * The stores of the screen "app", kept here rather than by its renderer: the
   * sign-in and everything else the chrome holds must outlive a resource error
   * screen, which takes the renderer's place until the next navigation.
   */
  appStores: ScreenStores | null = $state.raw(null);
  resourceError: ResourceLoadError | null = $state.raw(null);
  resourceErrorScreen: ScreenDocument | null = $state.raw(null);
  mobileNavOpen = $state(false);
  #screenScroll: HTMLElement | null = null;
  #loadingErrorScreen = false;
  /**
   * Until a route's screen is first handed over, the loaded screen "app" is
   * held here instead of drawn: the two appear in one pass, so the window
   * never draws "app" empty, nor the route alone and then again inside "app".
   */
  #appHeld = true;
  #heldApp: { screen: ScreenDocument; stores: ScreenStores } | null = null;
  /** The latest load of the screen "app"; settles, loaded or failed. */
  #appLoad: Promise<void> = Promise.resolve();

  #page: PageState;
  #screens: ScreenLoader;
  /** Settles on the frame after the first route load ends, drawn or failed. */
  readonly #firstRouteDone: Promise<void>;
  #endFirstRoute: () => void = () => {};

  constructor(config: () => AppConfig, page: PageState, screens: ScreenLoader) {
    this.#config = config;
    this.#page = page;
    this.#screens = screens;
    this.#firstRouteDone = new Promise((done) => (this.#endFirstRoute = done));
  }

  get config(): AppConfig {
    return this.#config();
  }

  /** The route of the current path, or of the default path while none is set. */
  readonly route: RouteDefinition | null = $derived.by(() => {
    const config = this.#config();
    return resolveRoute(this.#page, config, this.currentPath !== '' ? this.currentPath : defaultRoutePath(this.#page, config));
  });

  readonly isFullscreen = $derived(this.route?.chrome === 'fullscreen');

  readonly context: ShellContext = {
    currentPath: () => this.currentPath,
    isFullscreen: () => this.isFullscreen,
    routeParams: () => (isRecord(this.route?.params) ? (this.route.params as JsonRecord) : {}),
    routeAuth: () => textOr(this.route?.auth),
    routeAuthState: () => textOr(this.route?.authState),
    routeRequiresAdmin: () => this.route?.requiresAdmin === true,
    fullscreenClassName: () => textOr(ownValue(fullscreenChrome(this.#config()), 'className')),
    fullscreenStyle: () => fullscreenStyle(this.#page, this.#config()),
    isLoadingScreen: () => this.loadingScreen,
    loadedScreen: () => this.loadedScreen,
    isMobileNavOpen: () => this.mobileNavOpen,
    setScreenScroll: (element) => {
      this.#screenScroll = element;
    },
    navigate: (path) => this.navigate(path),
    activateNavigationItem: (item) => this.activateNavigationItem(item),
    openMobileNav: () => (this.mobileNavOpen = true),
    closeMobileNav: () => (this.mobileNavOpen = false),
    toggleMobileNav: () => (this.mobileNavOpen = !this.mobileNavOpen),
  };

  shellError(source: string, error: unknown, extra: Record<string, unknown> = {}): void {
    void writeShellError(this.#page, source, error, this.currentPath, extra);
  }

  /** Sends the host the configuration's id; run at start and whenever that id changes. */
  syncHostConfigId(): void {
    const meta = ownValue(this.#config(), '_meta');
    const id = isRecord(meta) ? ownValue(meta, 'configurationId') : undefined;
    this.#page.sendConfigToHost(typeof id === 'string' ? id : undefined);
  }

  // The screen "app" draws around every route, and its conditions read the
  // shell's values of the current one: it waits only for the code of what it
  // shows there (around a fullscreen route, no navigation), and a route load
  // waits for the code of what it shows around the new route, so both draw
  // whole at once and nothing is evaluated for chrome not shown.
  readonly #appShown: ShownParts = (screen) => {
    const stores = screen === this.appScreen && this.appStores ? this.appStores : screenStores(screen);
    if (stores !== this.appStores) addStateDefaults(stores.state, screen.state);
    return screenConditionReader({ config: this.#config(), screen, stores, shell: buildShellValues(this.context, this.#config()) });
  };

  #appCodeForRoute(): Promise<void> {
    const app = this.appScreen;
    return app ? this.#screens.loadShownCode(app, this.#appShown) : Promise.resolve();
  }

  /** Loads the screen "app" when the configuration has one. */
  loadAppScreen(hasApp: boolean): Promise<void> {
    this.#appLoad = this.#loadAppScreen(hasApp);
    return this.#appLoad;
  }

  #showApp(screen: ScreenDocument | null, stores: ScreenStores | null): void {
    if (this.#appHeld) {
      this.#heldApp = screen && stores ? { screen, stores } : null;
      return;
    }
    this.appStores = stores;
    this.appScreen = screen;
  }

  // Draws the held screen "app" from now on; a route's screen handed over in
  // the same turn is drawn with it.
  #releaseApp(): void {
    if (!this.#appHeld) return;
    this.#appHeld = false;
    const held = this.#heldApp;
    this.#heldApp = null;
    if (held) this.#showApp(held.screen, held.stores);
  }

  async #loadAppScreen(hasApp: boolean): Promise<void> {
    if (!hasApp) {
      this.#showApp(null, null);
      return;
    }
    try {
      // Around a fullscreen first route the chrome is not drawn: what "app"
      // names for later routes (its icons and assets) loads once that route's
      // screen is out, not in its way.
      const firstPath = this.currentPath !== '' ? this.currentPath : startPath(this.#page, this.#config(), pageLocation());
      const chromeHidden = resolveRoute(this.#page, this.#config(), firstPath)?.chrome === 'fullscreen';
      const screen = await this.#screens.loadScreenById(this.#config(), 'app', this.#appShown, chromeHidden ? this.#firstRouteDone : undefined);
      this.#showApp(screen, screen === this.appScreen && this.appStores ? this.appStores : screenStores(screen));
    } catch (error) {
      this.shellError('app-screen', error, { screenId: 'app' });
      this.resourceError = toResourceLoadError(error, 'screen', 'app');
    }
  }

  /** Start path, history, listeners and the host's runtime data; answers the undo. */
  mount(): () => void {
    const undoAndroid = adaptToAndroidHost();
    const location = pageLocation();
    const start = startPath(this.#page, this.#config(), location);
    this.loadingScreen = true;
    this.currentPath = start;
    this.routingReady = true;
    if (location !== start) history.replaceState(history.state, '', start);
    const onPopState = () => void this.enterPath(pageLocation(), 'popstate');
    const onResourceError = (event: Event) => {
      const detail = (event as CustomEvent).detail;
      this.resourceError = detail instanceof ResourceLoadError ? detail : toResourceLoadError(detail, 'asset', 'unknown');
    };
    window.addEventListener('popstate', onPopState);
    window.addEventListener(pageEvents.resourceLoadError, onResourceError);
    initializeRuntimeData(this.#page).catch((error: unknown) => {
      this.shellError('runtime-initialize', error);
      console.error('Runtime data initialization failed', error);
    });
    return () => {
      window.removeEventListener('popstate', onPopState);
      window.removeEventListener(pageEvents.resourceLoadError, onResourceError);
      undoAndroid();
    };
  }

  /** Reads the route load's five triggers and starts a load with them. */
  trackRouteLoad(): void {
    if (!this.routingReady) return;
    const inputs = { path: this.currentPath, source: this.navigationSource, route: this.route, config: this.#config() };
    untrack(() => void this.loadRoute(inputs.config, inputs.path, inputs.source, inputs.route));
  }

  async loadRoute(config: AppConfig, current: string, source: string, route: RouteDefinition | null): Promise<void> {
    const path = current !== '' ? current : defaultRoutePath(this.#page, config);
    const seq = ++this.loadSequence;
    const t0 = clockMs();
    const correlationId = newCorrelationId(this.#page, 'screen-route');
    const params = isRecord(route?.params) ? route.params : {};
    this.loadingScreen = true;
    const isStale = () => seq !== this.loadSequence || path !== this.currentPath;
    let screenId = '';
    try {
      await logActionEvent(this.#page, 'screen:route', 'ActionStarted', { correlationId, params: { source, path, params } });
      emitDebugLog('screen:route', 'load-start', { path, source });
      const [screen] = await Promise.all([this.#screens.loadRouteScreen(config, path), this.#appCodeForRoute()]);
      screenId = screenIdOf(screen);
      emitDebugLog('screen:route', 'load-done', { path, source, screenId, elapsedMs: Math.round(clockMs() - t0) });
      emitDebugLog('screen:route', 'state-before', { path, source, screenId });
      if (this.#appHeld) await this.#appLoad;
      if (isStale()) {
        emitDebugLog('screen:route', 'stale-load-skip', { path, currentPath: this.currentPath, source, screenId, loadSequence: seq, routeLoadSequence: this.loadSequence });
        return;
      }
      this.#releaseApp();
      this.loadedScreen = screen;
      emitDebugLog('screen:route', 'state-after', { path, source, screenId });
      requestAnimationFrame(() => emitDebugLog('screen:route', 'frame-after-state', { path, source, screenId, elapsedMs: Math.round(clockMs() - t0) }));
      await logActionEvent(this.#page, 'screen:route', 'ActionCompleted', {
        correlationId,
        durationMs: clockMs() - t0,
        result: { status: 0, message: '', path, params, screenId },
      });
    } catch (error) {
      const message = failureText(error);
      if (isStale()) {
        emitDebugLog('screen:route', 'stale-error-skip', { path, currentPath: this.currentPath, source, loadSequence: seq, routeLoadSequence: this.loadSequence, error: message });
        return;
      }
      await logActionEvent(this.#page, 'screen:route', 'ActionFailed', {
        level: 'Error',
        correlationId,
        durationMs: clockMs() - t0,
        params: { source, path, params },
        result: { status: 1, message },
        error: message,
      });
      this.shellError('route-screen', error, { route: path });
      console.error('Failed to load screen:', error);
      this.resourceError = toResourceLoadError(error, 'screen', path);
      this.loadedScreen = null;
    } finally {
      if (seq === this.loadSequence) {
        this.loadingScreen = false;
        // A failed first route shows its error screen; "app" waits no longer.
        if (this.#appHeld) void this.#appLoad.then(() => this.#releaseApp());
      }
      requestAnimationFrame(() => this.#endFirstRoute());
    }
  }

  /** Loads the resource error screen the first time an error needs it. */
  async loadResourceErrorScreen(): Promise<void> {
    if (!this.resourceError || this.resourceErrorScreen || this.#loadingErrorScreen) return;
    this.#loadingErrorScreen = true;
    try {
      this.resourceErrorScreen = await this.#screens.loadScreenById(this.#config(), this.#config().errorScreens.resource);
    } catch (error) {
      this.shellError('resource-error-screen', error);
      console.error('Failed to load resource error screen:', error);
    } finally {
      this.#loadingErrorScreen = false;
    }
  }

  #scrollToTop(): void {
    requestAnimationFrame(() => this.#screenScroll?.scrollTo({ top: 0, left: 0 }));
  }

  enterPath(path: string, source: string): boolean {
    this.resourceError = null;
    this.navigationSource = source;
    if (path === this.currentPath) {
      this.#scrollToTop();
      return false;
    }
    this.loadSequence += 1;
    this.loadingScreen = true;
    this.loadedScreen = null;
    this.currentPath = path;
    this.#scrollToTop();
    return true;
  }

  navigate(path: string): void {
    const changed = this.enterPath(path, 'navigate');
    this.mobileNavOpen = false;
    if (changed && pageLocation() !== path) history.pushState(history.state, '', path);
  }

  activateNavigationItem(item: NavigationItem): void {
    if (typeof item.route === 'string' && item.route !== '') {
      this.navigate(item.route);
    } else if (typeof item.actionId === 'string' && item.actionId !== '') {
      void this.runNavigationAction(item.actionId);
    }
  }

  async runNavigationAction(actionId: string): Promise<void> {
    this.mobileNavOpen = false;
    try {
      const outcome = await runAppAction(this.#page, this.#config(), { actionId });
      if (typeof outcome.navigate === 'string' && outcome.navigate !== '') this.navigate(outcome.navigate);
      const action = outcome.action as { onSuccess?: unknown };
      for (const step of Array.isArray(action.onSuccess) ? action.onSuccess : []) {
        if (isRecord(step) && step.kind === 'navigate' && typeof step.route === 'string') this.navigate(step.route);
      }
    } catch {
      // The runner has logged the failure; the shell stays where it is.
    }
  }
}
