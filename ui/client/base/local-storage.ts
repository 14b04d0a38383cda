// Local storage may be missing or throw (disabled storage, sandboxed frames,
// quota). The page must start anyway, so a storage that fails counts as empty
// and writes to it are best effort.

function storage(): Storage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

/** The stored text under key, or null when absent or unreadable. */
export function readStoredText(key: string): string | null {
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Stores text under key; a storage that refuses is ignored. */
export function writeStoredText(key: string, value: string): void {
  try {
    storage()?.setItem(key, value);
  } catch {
    // Remembering the id is a convenience for the next start, never required.
  }
}
