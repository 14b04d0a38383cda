// Keys of configuration files: the configuration id, ':' and the normalised
// relative path, so caches never mix configurations.

import { normalizeResourcePath } from './kinds';

export function resourceKey(configId: string, relativePath: string): string {
  return `${configId}:${normalizeResourcePath(relativePath)}`;
}

/** Number of UTF-8 bytes of a text. */
export function utf8Size(text: string): number {
  return new TextEncoder().encode(text).length;
}
