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
import { resourceKey } from './resource-key';

export type { BinaryLoadOptions, JsonLoadOptions, TextLoadOptions };
export type { ResourceLoadResult, ResourceLoadSource } from './load-walk';

export function loadRuntimeJson(options: JsonLoadOptions): Promise<unknown> {
  return loadResource(jsonCodec, options);
}

export function loadRuntimeText(options: TextLoadOptions): Promise<string | null> {
  return loadResource(textCodec, options);
}

/** A URL of the file's bytes (an object URL, or the build-time URL), or the empty text when missing. */
export async function loadRuntimeBinary(options: BinaryLoadOptions): Promise<string> {
  return (await loadResource(binaryCodec, options)) ?? '';
}

/** Puts a value into memory for the current id, e.g. a configuration found on the page's origin. */
export function primeRuntimeJson(relativePath: string, value: unknown): void {
  runtimeMemory.maps().values.set(resourceKey(relativePath), value);
  forgetServerConfig();
}

/** The URL the binary loader handed out for a path, or the empty text. */
export function loadedBinaryUrl(relativePath: string): string {
  return runtimeMemory.maps().binaryUrls.get(resourceKey(relativePath)) ?? '';
}

// The resets live beside the caches they empty; importing the loaders
// registers them.
export { clearBrowserResourceCache, clearPersistentCache, resetRuntimeMemoryCache } from './resets';
