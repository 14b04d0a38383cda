// Props handed to a component as one object that never changes identity,
// each entry reactive on its own. A component's unbound `$bindable` prop
// (an Input's value) is reset whenever the object it is read from is
// replaced; with this view only a change of that very entry reaches it.
// A prop the component reads but was not given waits on the list of keys,
// which changes only when a key comes or goes: a write to another prop's value
// does not reach its readers either.

import { SvelteMap } from 'svelte/reactivity';

export interface StableProps {
  /** Spread this into the component. */
  readonly view: Record<string, unknown>;
  /** Brings the entries in line with `next`; unchanged entries are not written. */
  update(next: Record<string, unknown>): void;
}

// Kept in place of `undefined`, so that a prop given as undefined has a signal of its own too.
const absentValue = Symbol('undefined');

export function stableProps(initial: Record<string, unknown>): StableProps {
  // The maps make a key's signal only when something reads it: most props are
  // read once, at mount. `given` holds `true` for each key given, so its
  // signals move only when that key comes or goes, and a missing key's
  // readers wait on the map's version, which moves only then too.
  const store = (value: unknown) => (value === undefined ? absentValue : value);
  const entries = new SvelteMap<string, unknown>(Object.entries(initial).map(([key, value]) => [key, store(value)]));
  const given = new SvelteMap<string, true>(Object.keys(initial).map((key) => [key, true]));
  const read = (key: string): unknown => {
    const value = entries.get(key);
    return value === absentValue ? undefined : value;
  };
  const present = (key: string | symbol): key is string => typeof key === 'string' && given.has(key);
  const view = new Proxy({} as Record<string, unknown>, {
    get: (_target, key) => (present(key) ? read(key) : undefined),
    has: (_target, key) => present(key),
    ownKeys: () => [...given.keys()],
    getOwnPropertyDescriptor: (_target, key) =>
      present(key) ? { enumerable: true, configurable: true, writable: true, value: read(key) } : undefined,
  });
  return {
    view,
    update(next) {
      for (const key of [...given.keys()]) {
        if (Object.hasOwn(next, key)) continue;
        given.delete(key);
        entries.delete(key);
      }
      for (const key of Object.keys(next)) {
        const value = store(next[key]);
        if (!Object.is(entries.get(key), value)) entries.set(key, value);
        given.set(key, true);
      }
    },
  };
}
