// Props handed to a component as one object that never changes identity,
// each entry reactive on its own. A component's unbound `$bindable` prop
// (an Input's value) is reset whenever the object it is read from is
// replaced; with this view only a change of that very entry reaches it.

import { SvelteMap } from 'svelte/reactivity';

export interface StableProps {
  /** Spread this into the component. */
  readonly view: Record<string, unknown>;
  /** Brings the entries in line with `next`; unchanged entries are not written. */
  update(next: Record<string, unknown>): void;
}

export function stableProps(initial: Record<string, unknown>): StableProps {
  const entries = new SvelteMap<string, unknown>(Object.entries(initial));
  const view = new Proxy({} as Record<string, unknown>, {
    get: (_target, key) => (typeof key === 'string' ? entries.get(key) : undefined),
    has: (_target, key) => typeof key === 'string' && entries.has(key),
    ownKeys: () => [...entries.keys()],
    getOwnPropertyDescriptor: (_target, key) =>
      typeof key === 'string' && entries.has(key) ? { enumerable: true, configurable: true, writable: true, value: entries.get(key) } : undefined,
  });
  return {
    view,
    update(next) {
      for (const key of [...entries.keys()]) if (!Object.hasOwn(next, key)) entries.delete(key);
      for (const key of Object.keys(next)) {
        if (!entries.has(key) || !Object.is(entries.get(key), next[key])) entries.set(key, next[key]);
      }
    },
  };
}
