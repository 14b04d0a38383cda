// The shape of the page object: what one page holds and who answers for it.
// Making one is page-state.ts's; the cache registry's shapes live here too, as
// a registration is handed the page whose caches it empties.

import type { CorrelationCounter } from '../base/correlation-counter';
import type { RuntimeAdapter } from '../bridge/adapter';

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

export interface CacheRegistration {
  id: string;
  /** Empties this cache of the given page. */
  reset: (page: PageState) => unknown;
  stats?: (page: PageState) => Record<string, unknown>;
}

export interface CacheRegistry {
  /** Adds a cache; a second registration of an id replaces the first in place. */
  register(registration: CacheRegistration): CacheRegistration;
  /** Registrations in reset order: the fixed ids first, any others after them as registered. */
  list(): CacheRegistration[];
  /** Runs every reset in order, awaiting each; the first failure stops the walk and is passed on. */
  resetAll(): Promise<void>;
}
