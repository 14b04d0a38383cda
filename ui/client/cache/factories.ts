// The usual cache shapes. Each is declared with the cache registry when its
// owner module loads; its entries live in the page state, so a new page
// state starts with every cache empty.

import { declareCache } from '../page/cache-registry';
import { pageState } from '../page/page-state';

export interface MapCache<K, V> {
  /** The map of the current page. */
  readonly values: Map<K, V>;
  has(key: K): boolean;
  get(key: K): V | undefined;
  set(key: K, value: V): void;
  delete(key: K): void;
  clear(): void;
  stats(): { count: number; keys: K[] };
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
  /** The current page's maps. */
  maps(): M;
  /** Releases and empties every map of the group. */
  reset(): void;
}

export function createMapCacheGroup<M extends MapGroup>(id: string, make: () => M, options: MapCacheGroupOptions<M> = {}): MapCacheGroup<M> {
  const maps = (): M => pageState().storage(id, make);
  const group: MapCacheGroup<M> = {
    maps,
    reset() {
      const current = maps();
      options.beforeClear?.(current);
      for (const map of Object.values(current)) map.clear();
    },
  };
  const stats = options.stats;
  declareCache({ id, reset: group.reset, ...(stats ? { stats: () => stats(maps()) } : {}) });
  return group;
}

export function createMapCache<K, V>(id: string): MapCache<K, V> {
  const group = createMapCacheGroup(id, () => ({ values: new Map<K, V>() }), {
    stats: ({ values }) => ({ count: values.size, keys: [...values.keys()] }),
  });
  const values = (): Map<K, V> => group.maps().values;
  return {
    get values() {
      return values();
    },
    has: (key) => values().has(key),
    get: (key) => values().get(key),
    set: (key, value) => void values().set(key, value),
    delete: (key) => void values().delete(key),
    clear: group.reset,
    stats: () => ({ count: values().size, keys: [...values().keys()] }),
  };
}

/** Entries keyed by object identity; an entry goes when its key object goes. */
export interface WeakCache<K extends object, V> {
  get(key: K): V | undefined;
  set(key: K, value: V): void;
  reset(): void;
}

export function createWeakCache<K extends object, V>(id: string): WeakCache<K, V> {
  const slot = (): { entries: WeakMap<K, V> } => pageState().storage(id, () => ({ entries: new WeakMap<K, V>() }));
  const cache: WeakCache<K, V> = {
    get: (key) => slot().entries.get(key),
    set: (key, value) => void slot().entries.set(key, value),
    reset: () => {
      slot().entries = new WeakMap();
    },
  };
  declareCache({ id, reset: cache.reset });
  return cache;
}

/** A set of objects by identity. */
export interface WeakSetCache<K extends object> {
  has(key: K): boolean;
  add(key: K): void;
  reset(): void;
}

export function createWeakSetCache<K extends object>(id: string): WeakSetCache<K> {
  const slot = (): { members: WeakSet<K> } => pageState().storage(id, () => ({ members: new WeakSet<K>() }));
  const cache: WeakSetCache<K> = {
    has: (key) => slot().members.has(key),
    add: (key) => void slot().members.add(key),
    reset: () => {
      slot().members = new WeakSet();
    },
  };
  declareCache({ id, reset: cache.reset });
  return cache;
}
