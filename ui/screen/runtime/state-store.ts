// The runtime state store: an observable holder of one plain record that
// follows Svelte's store contract. Writers never change a record in place;
// every write is a new top-level record, and listeners hear every write, even
// one that hands back the record it was given, so a renderer that compares by
// identity never misses a change made through `update`.

export type StateRecord = Record<string, unknown>;
export type StateListener = (value: StateRecord) => void;

export interface RuntimeState {
  subscribe(listener: StateListener): () => void;
  set(value: StateRecord): void;
  update(change: (value: StateRecord) => StateRecord): void;
  /** The current record, without subscribing. */
  get(): StateRecord;
}

/** A new store holding a shallow copy of `initial`. */
export function createRuntimeState(initial: StateRecord = {}): RuntimeState {
  let value: StateRecord = { ...initial };
  const listeners = new Set<StateListener>();

  const set = (next: StateRecord): void => {
    value = next;
    // A listener that unsubscribes another while being told must not skip it.
    for (const listener of [...listeners]) listener(value);
  };

  return {
    subscribe(listener) {
      listeners.add(listener);
      listener(value);
      return () => {
        listeners.delete(listener);
      };
    },
    set,
    update(change) {
      set(change(value));
    },
    get: () => value,
  };
}

/** Writes `entries` over the store's record as one new record. */
export function patchState(store: RuntimeState, entries: StateRecord): void {
  store.update((current) => ({ ...current, ...entries }));
}
