// The runtime-resource loaders: a file by relative path as JSON, text or an
// object URL, from the page's memory, the app-data store, the remote server
// (browser only), the page build, and for text kinds a fallback URL. Memory
// hits are silent; every miss is logged as "sys:load". A missing file never
// fails a loader: it answers null or the empty text.

import { parseJson } from '../base/json-record';
import { withLoadLogging } from '../logging/log';
import { readAppDataBinary, readAppDataText, writeAppDataBinary, writeAppDataText } from './app-data';
import { mimeTypeOfPath, normalizeResourcePath, resourceKind, resourceKindOfPath, type ResourceSource } from './kinds';
import { runtimeMemory } from './memory';
import { fetchRemoteBinary, fetchRemoteText, forgetServerConfig } from './remote';
import { resourceKey, utf8Size } from './resource-key';

export type ResourceLoadSource = Exclude<ResourceSource, 'memory'> | 'missing';

export interface ResourceLoadResult<T> {
  value: T | null;
  source: ResourceLoadSource;
  status: 'loaded' | 'missing';
  sizeBytes: number | null;
}

const missing = <T>(): ResourceLoadResult<T> => ({ value: null, source: 'missing', status: 'missing', sizeBytes: null });
const loaded = <T>(value: T, source: ResourceLoadSource, sizeBytes: number | null): ResourceLoadResult<T> => ({
  value,
  source,
  status: 'loaded',
  sizeBytes,
});

// What the completion entry of a load says about its result.
const summarize = (result: ResourceLoadResult<unknown>) => ({ status: result.status, source: result.source, sizeBytes: result.sizeBytes });

type Producer<T> = () => T | null | undefined | Promise<T | null | undefined>;

function jsonSize(value: unknown): number | null {
  try {
    const text = JSON.stringify(value);
    return text === undefined ? null : utf8Size(text);
  } catch {
    return null;
  }
}

// null, false, 0 and the empty text are "nothing" from a build-time producer.
const isSomething = (value: unknown): boolean =>
  value !== null && value !== undefined && value !== false && value !== 0 && value !== '';

// The sources a load walks after memory.
function laterSources(kindId: string): readonly ResourceSource[] {
  return resourceKind(kindId).sourceOrder.filter((source) => source !== 'memory');
}

export interface JsonLoadOptions {
  relativePath: string;
  bundled?: Producer<unknown>;
  resourceType?: string;
}

export async function loadRuntimeJson(options: JsonLoadOptions): Promise<unknown> {
  const { relativePath, bundled, resourceType = 'json' } = options;
  const path = normalizeResourcePath(relativePath);
  const key = resourceKey(path);
  if (runtimeMemory.maps().values.has(key)) return runtimeMemory.maps().values.get(key);
  const kind = resourceType === 'screen' ? 'screen' : resourceType === 'data' ? 'data' : resourceKindOfPath(path);
  const params = { resourceType, dataKind: 'json', relativePath: path, cacheStatus: 'memory-miss' };

  const walk = async (): Promise<ResourceLoadResult<unknown>> => {
    for (const source of laterSources(kind)) {
      if (source === 'app-data') {
        const text = await readAppDataText(path);
        const parsed = text ? parseJson(text) : null;
        if (text && parsed) {
          runtimeMemory.maps().values.set(key, parsed.value);
          return loaded(parsed.value, 'app-data', utf8Size(text));
        }
      } else if (source === 'remote') {
        const fetched = await fetchRemoteText(path);
        const parsed = fetched ? parseJson(fetched.text) : null;
        if (fetched && parsed) {
          try {
            await writeAppDataText(path, fetched.text);
          } catch {
            continue; // not kept, so not answered from here
          }
          runtimeMemory.maps().values.set(key, parsed.value);
          return loaded(parsed.value, 'remote', fetched.sizeBytes);
        }
      } else if (source === 'bundled' && bundled) {
        const value = await bundled();
        if (isSomething(value)) {
          runtimeMemory.maps().values.set(key, value);
          return loaded(value, 'bundled', jsonSize(value));
        }
      }
    }
    return missing();
  };

  const result = await withLoadLogging('sys:load', params, walk, summarize);
  return result.value;
}

export interface TextLoadOptions {
  relativePath: string;
  bundled?: Producer<string>;
  fallbackUrl?: string;
  resourceType?: string;
}

export async function loadRuntimeText(options: TextLoadOptions): Promise<string | null> {
  const { relativePath, bundled, fallbackUrl, resourceType = 'text' } = options;
  const path = normalizeResourcePath(relativePath);
  const key = resourceKey(path);
  const hit = runtimeMemory.maps().values.get(key);
  if (typeof hit === 'string') return hit;
  const kind = resourceType === 'icon' ? 'lucide' : resourceType === 'text' ? 'runtime-text' : resourceKindOfPath(path);
  const params = { resourceType, dataKind: 'text', relativePath: path, cacheStatus: 'memory-miss' };

  const walk = async (): Promise<ResourceLoadResult<string>> => {
    for (const source of laterSources(kind)) {
      if (source === 'app-data') {
        const text = await readAppDataText(path);
        if (text) {
          runtimeMemory.maps().values.set(key, text);
          return loaded(text, 'app-data', utf8Size(text));
        }
      } else if (source === 'remote') {
        const fetched = await fetchRemoteText(path);
        if (fetched) {
          await writeAppDataText(path, fetched.text); // a failing write fails the load
          runtimeMemory.maps().values.set(key, fetched.text);
          return loaded(fetched.text, 'remote', fetched.sizeBytes);
        }
      } else if (source === 'bundled' && bundled) {
        const text = await bundled();
        if (typeof text === 'string' && text !== '') {
          runtimeMemory.maps().values.set(key, text);
          return loaded(text, 'bundled', utf8Size(text));
        }
      } else if (source === 'fallback-url' && fallbackUrl) {
        return fetchFallbackText(fallbackUrl, path, key);
      }
    }
    return missing();
  };

  const result = await withLoadLogging('sys:load', params, walk, summarize);
  return result.value;
}

// The last resort of text kinds; whatever goes wrong here leaves the file missing.
async function fetchFallbackText(url: string, path: string, key: string): Promise<ResourceLoadResult<string>> {
  try {
    const response = await fetch(url, { cache: 'no-store' });
    if (!response.ok) return missing();
    const text = await response.text();
    await writeAppDataText(path, text);
    runtimeMemory.maps().values.set(key, text);
    return loaded(text, 'fallback-url', utf8Size(text));
  } catch {
    return missing();
  }
}

export interface BinaryLoadOptions {
  relativePath: string;
  bundledUrl?: string;
  mimeType?: string;
  resourceType?: string;
}

function objectUrlOf(bytes: Uint8Array, mimeType: string): string {
  const blob = mimeType !== '' ? new Blob([bytes as BlobPart], { type: mimeType }) : new Blob([bytes as BlobPart]);
  return URL.createObjectURL(blob);
}

async function fetchedSize(url: string): Promise<number | null> {
  try {
    const response = await fetch(url);
    return response.ok ? (await response.arrayBuffer()).byteLength : null;
  } catch {
    return null;
  }
}

/** A URL of the file's bytes (an object URL, or the build-time URL), or the empty text when missing. */
export async function loadRuntimeBinary(options: BinaryLoadOptions): Promise<string> {
  const { relativePath, bundledUrl = '', resourceType = 'asset' } = options;
  const path = normalizeResourcePath(relativePath);
  const key = resourceKey(path);
  const hit = runtimeMemory.maps().binaryUrls.get(key);
  if (hit !== undefined) return hit;
  const kind = resourceType === 'asset' ? 'asset' : resourceKindOfPath(path);
  // Without a given type the extension decides, so images such as SVG display.
  const mimeType = options.mimeType ?? mimeTypeOfPath(path);
  const params = { resourceType, dataKind: 'binary', relativePath: path, cacheStatus: 'memory-miss' };

  const walk = async (): Promise<ResourceLoadResult<string>> => {
    for (const source of laterSources(kind)) {
      if (source === 'app-data') {
        const bytes = await readAppDataBinary(path);
        if (bytes && bytes.length > 0) {
          const url = objectUrlOf(bytes, mimeType);
          runtimeMemory.maps().binaryUrls.set(key, url);
          return loaded(url, 'app-data', bytes.length);
        }
      } else if (source === 'remote') {
        const fetched = await fetchRemoteBinary(path);
        if (fetched && fetched.bytes.length > 0) {
          await writeAppDataBinary(path, fetched.bytes); // a failing write fails the load
          const url = objectUrlOf(fetched.bytes, mimeType);
          runtimeMemory.maps().binaryUrls.set(key, url);
          return loaded(url, 'remote', fetched.sizeBytes);
        }
      } else if (source === 'bundled') {
        // Remembered even when empty, so a missing file is not looked for again.
        runtimeMemory.maps().binaryUrls.set(key, bundledUrl);
        if (bundledUrl !== '') return loaded(bundledUrl, 'bundled', await fetchedSize(bundledUrl));
      }
    }
    return missing();
  };

  const result = await withLoadLogging('sys:load', params, walk, summarize);
  return result.value ?? '';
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
