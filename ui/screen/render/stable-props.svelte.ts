// Props handed to a component as one object that never changes identity,
// each entry reactive on its own. A component's unbound `$bindable` prop
// (an Input's value) is reset whenever the object it is read from is
// replaced; with this view only a change of that very entry reaches it.
// A prop the component reads but was not given waits on the list of keys,
// which changes only when a key comes or goes: a write to another prop's value
// does not reach its readers either.

export interface StableProps {
  /** Spread this into the component. */
  readonly view: Record<string, unknown>;
  /** Brings the entries in line with `next`; unchanged entries are not written. */
  update(next: Record<string, unknown>): void;
}

class Entry {
  present = $state(true);
  value = $state.raw<unknown>();
  constructor(value: unknown) {
    this.value = value;
  }
}

export function stableProps(initial: Record<string, unknown>): StableProps {
  // Entries are made here and in `update`, never by a reader: a reader does not depend on what it made itself.
  const entries = new Map<string, Entry>(Object.entries(initial).map(([key, value]) => [key, new Entry(value)]));
  let keys = $state.raw<readonly string[]>(Object.keys(initial));
  // A key never given is read as absent until the list of keys changes.
  const present = (key: string | symbol): Entry | undefined => {
    const found = typeof key === 'string' ? entries.get(key) : undefined;
    if (found === undefined) void keys;
    return found !== undefined && found.present ? found : undefined;
  };
  const view = new Proxy({} as Record<string, unknown>, {
    get: (_target, key) => present(key)?.value,
    has: (_target, key) => present(key) !== undefined,
    ownKeys: () => [...keys],
    getOwnPropertyDescriptor: (_target, key) => {
      const found = present(key);
      return found === undefined ? undefined : { enumerable: true, configurable: true, writable: true, value: found.value };
    },
  });
  return {
    view,
    update(next) {
      const nextKeys = Object.keys(next);
      for (const key of keys) if (!Object.hasOwn(next, key)) entries.get(key)!.present = false;
      for (const key of nextKeys) {
        const found = entries.get(key);
        if (found === undefined) entries.set(key, new Entry(next[key]));
        else {
          if (!Object.is(found.value, next[key])) found.value = next[key];
          found.present = true;
        }
      }
      if (nextKeys.length !== keys.length || nextKeys.some((key, at) => key !== keys[at])) keys = nextKeys;
    },
  };
}
