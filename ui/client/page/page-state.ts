// The page's mutable state, in one place: the active configuration id and the
// host configuration id, whether a host or the browser holds the page's
// stores, the caches (registry and entries) and the log's correlation
// counters. The entry (index/main.ts) makes one state per page and hands it
// down: the shell provides it to components through one Svelte context
// (page/page-context.ts) and passes it to what it starts (session, screen
// loader, version checks). Whether a host or the browser answers is decided
// once, when the state is made. Client modules below those still reach the
// state the entry installed through pageState(); a unit test installs a fresh
// one instead of reloading modules.
//
// Reading and changing it:
//   pageState()                  the installed state (made on first use)
//   createPageState(init?)       a new state: the ids are read from the page now
//   installPageState(state)      makes a state the page's own (start-up, tests)
//   isHostAvailable()            true when a host answers commands: use the host's
//                                stores, resources and services, else the browser's
//   currentRuntimeAdapter()      where host commands go (desktop bridge or test host)
//   currentConfigId()            the active configuration id
//   activateConfigId(value)      makes an id active and remembers it for the next start
//   hostConfigId()               the id the host command wrappers send as configId
//   configBaseUrl(value?)        the default runtime base URL of an id (the active one)
// The two ids are written only through the state's activateConfig and
// sendConfigToHost, so what the host is told follows one rule.

import { correlationCounter, type CorrelationCounter } from '../base/correlation-counter';
import { readStoredText, writeStoredText } from '../base/local-storage';
import { activeConfigStorageKey } from '../base/page-names';
import { createDesktopRuntimeAdapter, testRuntimeAdapter, type RuntimeAdapter } from '../bridge/adapter';
import { defaultConfigId, initialConfigId, normalizeConfigId, pageConfigIdSources, runtimeBaseUrl } from '../config-id/config-id';
import { createCacheRegistry, type CacheRegistry } from './cache-registry';

/** Who holds the page's stores: the desktop host, or the browser itself. */
export type PageStore = 'host' | 'browser';

export interface PageState {
  /**
   * Where host commands go: a test page's host when it supplies one, else the
   * desktop bridge (with the page's local event target). Chosen when the
   * state is made: a host's bridge is in place before the page's first script.
   */
  readonly runtime: RuntimeAdapter;
  /** 'host' when the runtime answers commands, else 'browser'; decided when the state is made. */
  readonly store: PageStore;
  /** The active configuration id. Starts as the page's address and storage name it. */
  readonly configId: string;
  /** The configuration id the host command wrappers send. Starts as storage names it. */
  readonly hostConfigId: string;
  /**
   * Makes an id active (normalised; the default id for none) and remembers it,
   * also an empty one, for the next start; with `forHost` host commands send
   * it too. Answers the active id.
   */
  activateConfig(value: unknown, forHost?: boolean): string;
  /** Host commands send `id`, else the active id. */
  sendConfigToHost(id?: string): void;
  /** Every page cache, for the one reset. */
  readonly caches: CacheRegistry;
  /**
   * What a module keeps for this page (a cache's entries, a store's
   * connection), by an id of the module's own; made on first use.
   */
  storage<T>(id: string, make: () => T): T;
  /** The text of the theme sheet that run-time classes are compiled with. */
  readonly theme: () => Promise<string>;
  /** The log's page-wide correlation counters. */
  readonly correlation: { readonly actions: CorrelationCounter; readonly events: CorrelationCounter };
}

/** Values a state starts with instead of those read from the page (tests). */
export interface PageStateInit {
  runtime?: RuntimeAdapter;
  configId?: string;
  hostConfigId?: string;
  /** The theme sheet's text; without one, run-time classes know Tailwind's own theme only. */
  theme?: () => Promise<string>;
}

// A build could name a default host id here; this one has none.
const buildDefaultHostConfigId = '';

function storedHostConfigId(): string {
  const stored = readStoredText(activeConfigStorageKey)?.trim() ?? '';
  return stored !== '' ? stored : buildDefaultHostConfigId;
}

export function createPageState(init: PageStateInit = {}): PageState {
  const runtime = init.runtime ?? testRuntimeAdapter() ?? createDesktopRuntimeAdapter();
  const store: PageStore = runtime.isAvailable() ? 'host' : 'browser';
  // The ids are read when the state is made, before anything is stored for the next start.
  let configId = init.configId ?? initialConfigId(pageConfigIdSources());
  let hostConfigId = init.hostConfigId ?? storedHostConfigId();
  const storage = new Map<string, unknown>();
  return {
    runtime,
    store,
    get configId() {
      return configId;
    },
    get hostConfigId() {
      return hostConfigId;
    },
    activateConfig(value, forHost = false) {
      configId = normalizeConfigId(value) || defaultConfigId();
      writeStoredText(activeConfigStorageKey, configId);
      if (forHost) hostConfigId = configId;
      return configId;
    },
    sendConfigToHost(id) {
      hostConfigId = id ?? configId;
    },
    caches: createCacheRegistry(),
    storage<T>(id: string, make: () => T): T {
      if (!storage.has(id)) storage.set(id, make());
      return storage.get(id) as T;
    },
    theme: init.theme ?? (async () => ''),
    correlation: { actions: correlationCounter('act'), events: correlationCounter('evt') },
  };
}

let current: PageState | null = null;

/** The page's state, made on first use. */
export function pageState(): PageState {
  return (current ??= createPageState());
}

/** Makes a state the page's own and answers it. */
export function installPageState(state: PageState = createPageState()): PageState {
  current = state;
  return state;
}

/** True when a host answers commands: the host's stores, resources and services are used. */
export function isHostAvailable(): boolean {
  return pageState().store === 'host';
}

/** Where host commands go. */
export function currentRuntimeAdapter(): RuntimeAdapter {
  return pageState().runtime;
}

export function currentConfigId(): string {
  return pageState().configId;
}

/** Makes an id current and remembers it (also an empty one) for the next start. */
export function activateConfigId(value: unknown): string {
  return pageState().activateConfig(value);
}

export function hostConfigId(): string {
  return pageState().hostConfigId;
}

/** The default runtime base URL of an id (default: the current one). */
export function configBaseUrl(value: unknown = currentConfigId()): string {
  return runtimeBaseUrl(value);
}
