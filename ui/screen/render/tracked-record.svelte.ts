// A state store's record as reactive reads of single keys: a reader depends
// on the keys it read, so a write that changes one key re-runs only what read
// that key. Reading the whole record (`all`) depends on every change.

import { untrack } from 'svelte';
import { SvelteMap } from 'svelte/reactivity';
import type { RuntimeState, StateRecord } from '../runtime';

/** What `lookup` answers for a key the record does not have. */
export const absent: unique symbol = Symbol('absent');

export class TrackedRecord {
  // A version per key that something has read; keys nobody read cost nothing on a write.
  #versions = new SvelteMap<string, number>();
  #known = new Set<string>();
  #whole = $state(0);
  #record: StateRecord;

  constructor(initial: StateRecord) {
    this.#record = initial;
  }

  /** Takes the store's new record and tells the readers of every key that differs. */
  replace(next: StateRecord): void {
    const previous = this.#record;
    if (previous === next) return;
    this.#record = next;
    // A write may come while a reader runs; the versions are not its reads.
    untrack(() => {
      for (const [key, version] of this.#versions) {
        if (Object.hasOwn(previous, key) !== Object.hasOwn(next, key) || !Object.is(previous[key], next[key])) this.#versions.set(key, version + 1);
      }
      this.#whole++;
    });
  }

  #track(key: string): void {
    if (!this.#known.has(key)) {
      this.#known.add(key);
      // Made outside the reader, so the reader depends on the new version.
      untrack(() => this.#versions.set(key, 0));
    }
    this.#versions.get(key);
  }

  /** The value of an own key, or `absent`; one read of the key's version. */
  lookup(key: string): unknown {
    this.#track(key);
    return Object.hasOwn(this.#record, key) ? this.#record[key] : absent;
  }

  all(): StateRecord {
    this.#whole;
    return this.#record;
  }

  /** The record now, without depending on it. */
  peek(): StateRecord {
    return this.#record;
  }
}

/** Call during component set-up: the record of the store `store` names, subscribed while the component lives. */
export function trackStore(store: () => RuntimeState): TrackedRecord {
  const tracked = new TrackedRecord(untrack(store).get());
  $effect.pre(() => store().subscribe((next) => tracked.replace(next)));
  return tracked;
}
