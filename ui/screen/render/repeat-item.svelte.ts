// A repeated item as both ways of drawing keep it from one pass of a keyed
// list to the next: its key and its own params entries. A kept item takes a
// pass's entries only when they differ from what it holds, so what its nodes
// read is not woken by a pass that changed nothing for it.

import type { JsonRecord } from '../../client/base/json-record';
import type { ItemKey } from './keyed-list';
import { entriesOver, type OwnEntries } from './live-context';

function sameEntries(a: JsonRecord, b: JsonRecord): boolean {
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => Object.hasOwn(b, key) && Object.is(a[key], b[key]));
}

export class RepeatItem implements OwnEntries {
  // The entries as last taken, compared without being tracked; `#own` is what readers track.
  #entries: JsonRecord;
  #own: JsonRecord;
  constructor(
    readonly key: ItemKey,
    entries: JsonRecord,
  ) {
    this.#entries = entries;
    this.#own = $state.raw(entries);
  }
  /** The item's own entries, read live. */
  get own(): JsonRecord {
    return this.#own;
  }
  /** Takes a pass's entries for the item when they differ from its own. */
  take(entries: JsonRecord): void {
    if (sameEntries(this.#entries, entries)) return;
    this.#entries = entries;
    this.#own = entries;
  }
}

/** A repeated item drawn as a component: its params are its own entries, read live, over the repeat's params of the pass that last reached it. */
export class BoundRepeatItem extends RepeatItem {
  #base: JsonRecord | undefined;
  params: JsonRecord = $state.raw({});
  constructor(key: ItemKey, entries: JsonRecord, base: JsonRecord) {
    super(key, entries);
    this.over(base);
  }
  /** Sets the repeat's params the item's own entries lie over. */
  over(base: JsonRecord): void {
    if (base === this.#base) return;
    this.#base = base;
    this.params = entriesOver(base, this);
  }
}
