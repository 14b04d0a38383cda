// Where a state key that a binding or action writes lives: the prefixes
// "global." and "$global." name the global store, "state." and "$state." (or
// none) the screen's own.

export interface StateTarget {
  target: 'local' | 'global';
  key: string;
}

const prefixes: readonly (readonly [string, StateTarget['target']])[] = [
  ['global.', 'global'],
  ['$global.', 'global'],
  ['state.', 'local'],
  ['$state.', 'local'],
];

export function parseStateTarget(stateKey: string): StateTarget {
  for (const [prefix, target] of prefixes) {
    if (stateKey.startsWith(prefix)) return { target, key: stateKey.slice(prefix.length) };
  }
  return { target: 'local', key: stateKey };
}

/** The store a target writes to: the global store for "global" when there is one, else the local store. */
export function storeForTarget<Store>(target: StateTarget, localStore: Store, globalStore?: Store | null): Store {
  return target.target === 'global' && globalStore !== undefined && globalStore !== null ? globalStore : localStore;
}
