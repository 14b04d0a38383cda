// The runtime-resource loaders: a file by relative path as JSON, text or an
// object URL, from the page's memory, the app-data store, the remote server
// (browser only), the page build, and for text kinds a fallback URL. Memory
// hits are silent; every miss is logged as "sys:load". A missing file never
// fails a loader: it answers null or the empty text. One walk (load-walk.ts)
// serves all three; their differences are the codecs (codecs.ts).

import { binaryCodec, jsonCodec, textCodec, type BinaryLoadOptions, type JsonLoadOptions, type TextLoadOptions } from './codecs';
import { loadResource } from './load-walk';
import { runtimeMemory } from './memory';
import { forgetServerConfig } from './remote';
import type { PageState } from '../page/page-types';
import { resourceKey } from './resource-key';

export type { BinaryLoadOptions, JsonLoadOptions, TextLoadOptions };
export type { ResourceLoadResult, ResourceLoadSource } from './load-walk';

export function loadRuntimeJson(page: PageState, options: JsonLoadOptions): Promise<unknown> {
  return loadResource(page, jsonCodec, options);
}

export function loadRuntimeText(page: PageState, options: TextLoadOptions): Promise<string | null> {
  return loadResource(page, textCodec, options);
}

/** A URL of the file's bytes (an object URL, or the build-time URL), or the empty text when missing. */
export async function loadRuntimeBinary(page: PageState, options: BinaryLoadOptions): Promise<string> {
  return (await loadResource(page, binaryCodec, options)) ?? '';
}

/** Puts a value into the page's memory for its id, e.g. a configuration found on the page's origin. */
export function primeRuntimeJson(page: PageState, relativePath: string, value: unknown): void {
  runtimeMemory.maps(page).values.set(resourceKey(page.configId, relativePath), value);
  forgetServerConfig(page);
}

/** The URL the binary loader handed out for a path, or the empty text. */
export function loadedBinaryUrl(page: PageState, relativePath: string): string {
  return runtimeMemory.maps(page).binaryUrls.get(resourceKey(page.configId, relativePath)) ?? '';
}

// The resets live beside the caches they empty; importing the loaders
// registers them.
export { clearBrowserResourceCache, clearPersistentCache, resetRuntimeMemoryCache } from './resets';
