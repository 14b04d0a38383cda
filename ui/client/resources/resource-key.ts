// Keys of configuration files: the configuration id, ':' and the normalised
// relative path, so caches never mix configurations.

import { currentConfigId } from '../page/page-state';
import { normalizeResourcePath } from './kinds';

export function resourceKey(relativePath: string, configId = currentConfigId()): string {
  return `${configId}:${normalizeResourcePath(relativePath)}`;
}

/** Number of UTF-8 bytes of a text. */
export function utf8Size(text: string): number {
  return new TextEncoder().encode(text).length;
}
