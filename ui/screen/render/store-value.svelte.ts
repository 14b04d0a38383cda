// A state store's record as a reactive value of the component that asks,
// subscribed while the component lives.

import type { RuntimeState, StateRecord } from '../runtime';

/** Call during component set-up; `store` is read again when the component's props change. */
export function storeRecord(store: () => RuntimeState): () => StateRecord {
  let record = $state.raw<StateRecord>(store().get());
  $effect.pre(() =>
    store().subscribe((next) => {
      record = next;
    }),
  );
  return () => record;
}
