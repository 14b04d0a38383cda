// The configuration id that the bridge's own wrappers send as configId. The
// host reads none of them; it is kept so every call names the configuration
// the page believes is active.

import { activeConfigStorageKey, readStoredText } from './local-storage';

// A build could name a default here; this one has none.
const buildDefaultHostConfigId = '';

let hostId = ((): string => {
  const stored = readStoredText(activeConfigStorageKey)?.trim() ?? '';
  return stored !== '' ? stored : buildDefaultHostConfigId;
})();

export function hostConfigId(): string {
  return hostId;
}

export function setHostConfigId(id: string): void {
  hostId = id;
}
