// The items of a repeat kept by key from one pass to the next: an item whose
// key stays keeps its drawn nodes and takes the new entry, an item whose key
// goes is taken out, and a new key gets a new item. Keys carry the position
// (repeat.ts), so kept items never change order among themselves.

export type ItemKey = string | number;

export interface KeyedHooks<I, E> {
  /** An item whose key is no longer wanted; `next` is the item after it before this pass. */
  gone(item: I, next: I | undefined): void;
  /** An item that stays, with its entry of this pass. */
  kept(item: I, entry: E): void;
  /** A new item for an entry; made from the last entry to the first, after what follows it is placed. */
  made(entry: E): I;
  /** Each item of the new order, from the last to the first, once it is in place. */
  placed(item: I): void;
}

export class KeyedList<I extends { readonly key: ItemKey }> {
  #items = new Map<ItemKey, I>();
  #order: I[] = [];

  get order(): readonly I[] {
    return this.#order;
  }

  /** Brings the items to the entries of this pass. */
  update<E extends { readonly key: ItemKey }>(entries: readonly E[], hooks: KeyedHooks<I, E>): void {
    const order = this.#order;
    // A first pass has nothing to take out.
    if (order.length > 0) {
      const wanted = new Set(entries.map((entry) => entry.key));
      order.forEach((item, index) => {
        if (!wanted.has(item.key)) hooks.gone(item, order[index + 1]);
      });
    }
    const next = new Map<ItemKey, I>();
    const nextOrder: I[] = new Array(entries.length);
    for (let i = entries.length - 1; i >= 0; i--) {
      const entry = entries[i]!;
      let item = this.#items.get(entry.key);
      if (item === undefined) item = hooks.made(entry);
      else hooks.kept(item, entry);
      next.set(entry.key, item);
      nextOrder[i] = item;
      hooks.placed(item);
    }
    this.#items = next;
    this.#order = nextOrder;
  }

  /** Forgets every item, handing each to `each` first. */
  clear(each: (item: I) => void): void {
    for (const item of this.#order) each(item);
    this.#order = [];
    this.#items.clear();
  }
}
