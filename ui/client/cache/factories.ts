// The usual cache shapes. Each is declared with the cache registry when its
// owner module loads; its entries live in the page they are asked for, so a
// new page starts with every cache empty.

import { declareCache } from '../page/cache-registry';
import type { PageState } from '../page/page-types';

export interface MapCache<K, V> {
  /** The page's map. */
  values(page: PageState): Map<K, V>;
  has(page: PageState, key: K): boolean;
  get(page: PageState, key: K): V | undefined;
  set(page: PageState, key: K, value: V): void;
  delete(page: PageState, key: K): void;
  clear(page: PageState): void;
  stats(page: PageState): { count: number; keys: K[] };
}

export type MapGroup = Record<string, Map<unknown, unknown>>;

export interface MapCacheGroupOptions<M> {
  /** What the registry reports about the group. */
  stats?: (maps: M) => Record<string, unknown>;
  /** Runs before the maps are emptied, to release what the entries hold. */
  beforeClear?: (maps: M) => void;
}

/** Several maps emptied together under one registry id. */
export interface MapCacheGroup<M extends MapGroup> {
  /** The page's maps. */
  maps(page: PageState): M;
  /** Releases and empties every map of the group on the page. */
  reset(page: PageState): void;
}

export function createMapCacheGroup<M extends MapGroup>(id: string, make: () => M, options: MapCacheGroupOptions<M> = {}): MapCacheGroup<M> {
  const maps = (page: PageState): M => page.storage(id, make);
  const group: MapCacheGroup<M> = {
    maps,
    reset(page) {
      const current = maps(page);
      options.beforeClear?.(current);
      for (const map of Object.values(current)) map.clear();
    },
  };
  const stats = options.stats;
  declareCache({ id, reset: group.reset, ...(stats ? { stats: (page: PageState) => stats(maps(page)) } : {}) });
  return group;
}

export function createMapCache<K, V>(id: string): MapCache<K, V> {
  const group = createMapCacheGroup(id, () => ({ values: new Map<K, V>() }), {
    stats: ({ values }) => ({ count: values.size, keys: [...values.keys()] }),
  });
  const values = (page: PageState): Map<K, V> => group.maps(page).values;
  return {
    values,
    has: (page, key) => values(page).has(key),
    get: (page, key) => values(page).get(key),
    set: (page, key, value) => void values(page).set(key, value),
    delete: (page, key) => void values(page).delete(key),
    clear: group.reset,
    stats: (page) => ({ count: values(page).size, keys: [...values(page).keys()] }),
  };
}

/** Entries keyed by object identity; an entry goes when its key object goes. */
export interface WeakCache<K extends object, V> {
  get(page: PageState, key: K): V | undefined;
  set(page: PageState, key: K, value: V): void;
  reset(page: PageState): void;
}

export function createWeakCache<K extends object, V>(id: string): WeakCache<K, V> {
  const slot = (page: PageState): { entries: WeakMap<K, V> } => page.storage(id, () => ({ entries: new WeakMap<K, V>() }));
  const cache: WeakCache<K, V> = {
    get: (page, key) => slot(page).entries.get(key),
    set: (page, key, value) => void slot(page).entries.set(key, value),
    reset: (page) => {
      slot(page).entries = new WeakMap();
    },
  };
  declareCache({ id, reset: cache.reset });
  return cache;
}

/** A set of objects by identity. */
export interface WeakSetCache<K extends object> {
  has(page: PageState, key: K): boolean;
  add(page: PageState, key: K): void;
  reset(page: PageState): void;
}

export function createWeakSetCache<K extends object>(id: string): WeakSetCache<K> {
  const slot = (page: PageState): { members: WeakSet<K> } => page.storage(id, () => ({ members: new WeakSet<K>() }));
  const cache: WeakSetCache<K> = {
    has: (page, key) => slot(page).members.has(key),
    add: (page, key) => void slot(page).members.add(key),
    reset: (page) => {
      slot(page).members = new WeakSet();
    },
  };
  declareCache({ id, reset: cache.reset });
  return cache;
}
