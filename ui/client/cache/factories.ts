// The usual cache shapes, each registered with the cache registry on creation.

import { registerCache } from './registry';

export interface MapCache<K, V> {
  readonly values: Map<K, V>;
  has(key: K): boolean;
  get(key: K): V | undefined;
  set(key: K, value: V): void;
  clear(): void;
  stats(): { count: number; keys: K[] };
}

export function createMapCache<K, V>(id: string): MapCache<K, V> {
  const values = new Map<K, V>();
  const cache: MapCache<K, V> = {
    values,
    has: (key) => values.has(key),
    get: (key) => values.get(key),
    set: (key, value) => void values.set(key, value),
    clear: () => values.clear(),
    stats: () => ({ count: values.size, keys: [...values.keys()] }),
  };
  registerCache({ id, reset: cache.clear, stats: cache.stats });
  return cache;
}

/** Entries keyed by object identity; an entry goes when its key object goes. */
export interface WeakCache<K extends object, V> {
  get(key: K): V | undefined;
  set(key: K, value: V): void;
  reset(): void;
}

export function createWeakCache<K extends object, V>(id: string): WeakCache<K, V> {
  let entries = new WeakMap<K, V>();
  const cache: WeakCache<K, V> = {
    get: (key) => entries.get(key),
    set: (key, value) => void entries.set(key, value),
    reset: () => {
      entries = new WeakMap();
    },
  };
  registerCache({ id, reset: cache.reset });
  return cache;
}

/** A set of objects by identity. */
export interface WeakSetCache<K extends object> {
  has(key: K): boolean;
  add(key: K): void;
  reset(): void;
}

export function createWeakSetCache<K extends object>(id: string): WeakSetCache<K> {
  let members = new WeakSet<K>();
  const cache: WeakSetCache<K> = {
    has: (key) => members.has(key),
    add: (key) => void members.add(key),
    reset: () => {
      members = new WeakSet();
    },
  };
  registerCache({ id, reset: cache.reset });
  return cache;
}
