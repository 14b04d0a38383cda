// The one algorithm behind the runtime-resource loaders: answer from memory,
// else walk the kind's sources in order (app-data store, remote server,
// page build, fallback URL), keep what was found and log the walk as
// "sys:load". What differs between JSON, text and binary files is the codec
// (codecs.ts); nothing else.

import { withLoadLogging } from '../logging/log';
import type { PageState } from '../page/page-types';
import { normalizeResourcePath, resourceKind, type ResourceSource } from './kinds';
import { resourceKey } from './resource-key';

export type ResourceLoadSource = Exclude<ResourceSource, 'memory'> | 'missing';

export interface ResourceLoadResult<T> {
  value: T | null;
  source: ResourceLoadSource;
  status: 'loaded' | 'missing';
  sizeBytes: number | null;
}

/** A value a source produced, with the size of what it was made from. */
export interface Found<T> {
  value: T;
  sizeBytes: number | null;
}

/** A copy read from the app-data store or fetched from the server, before it is used. */
export interface Copy<Raw> {
  raw: Raw;
  sizeBytes: number;
}

export interface ResourceCodec<Raw, T, O> {
  dataKind: 'json' | 'text' | 'binary';
  defaultResourceType: string;
  /** The resource kind, whose source order the load walks. */
  kindOf(resourceType: string, path: string): string;
  /** The memory this codec keeps its values in, on the page. */
  memory(page: PageState): Map<string, unknown>;
  /** Whether a memory entry answers the load. */
  isHit(entry: unknown): boolean;
  readStored(page: PageState, path: string): Promise<Copy<Raw> | null>;
  fetchRemote(page: PageState, path: string): Promise<Copy<Raw> | null>;
  /** Null when a copy cannot be used; else how to make its value, once it is kept. */
  accept(copy: Raw, from: 'app-data' | 'remote', options: O): (() => T) | null;
  /** Stores a fetched copy in the app-data store. */
  keep(page: PageState, path: string, raw: Raw): Promise<void>;
  /** What a failed keep does: try the next source, or fail the load. */
  keepFailure: 'skip-source' | 'fail-load';
  /** The page build's value; `remember` is kept in memory even when nothing was found. */
  bundled(options: O): Promise<{ found: Found<T> | null; remember?: T }>;
  /** The last resort of text kinds; whatever goes wrong there leaves the file missing. */
  fallback?(page: PageState, path: string, options: O): Promise<Found<T> | null>;
}

export interface LoadOptions {
  relativePath: string;
  resourceType?: string;
}

const missing = <T>(): ResourceLoadResult<T> => ({ value: null, source: 'missing', status: 'missing', sizeBytes: null });

// What the completion entry of a load says about its result.
const summarize = (result: ResourceLoadResult<unknown>) => ({ status: result.status, source: result.source, sizeBytes: result.sizeBytes });

/** The file's value from memory or its sources; null when it is missing. */
export async function loadResource<Raw, T, O extends LoadOptions>(page: PageState, codec: ResourceCodec<Raw, T, O>, options: O): Promise<T | null> {
  const resourceType = options.resourceType ?? codec.defaultResourceType;
  const path = normalizeResourcePath(options.relativePath);
  const key = resourceKey(page.configId, path);
  const memory = codec.memory(page);
  if (memory.has(key) && codec.isHit(memory.get(key))) return memory.get(key) as T;
  const sources = resourceKind(codec.kindOf(resourceType, path)).sourceOrder.filter((source) => source !== 'memory');
  const params = { resourceType, dataKind: codec.dataKind, relativePath: path, cacheStatus: 'memory-miss' };

  const answer = (found: Found<T>, source: ResourceLoadSource): ResourceLoadResult<T> => {
    memory.set(key, found.value);
    return { value: found.value, source, status: 'loaded', sizeBytes: found.sizeBytes };
  };

  const walk = async (): Promise<ResourceLoadResult<T>> => {
    for (const source of sources) {
      if (source === 'app-data') {
        const stored = await codec.readStored(page, path);
        const make = stored ? codec.accept(stored.raw, 'app-data', options) : null;
        if (stored && make) return answer({ value: make(), sizeBytes: stored.sizeBytes }, 'app-data');
      } else if (source === 'remote') {
        const fetched = await codec.fetchRemote(page, path);
        const make = fetched ? codec.accept(fetched.raw, 'remote', options) : null;
        if (!fetched || !make) continue;
        if (codec.keepFailure === 'fail-load') {
          await codec.keep(page, path, fetched.raw);
        } else {
          try {
            await codec.keep(page, path, fetched.raw);
          } catch {
            continue; // not kept, so not answered from here
          }
        }
        return answer({ value: make(), sizeBytes: fetched.sizeBytes }, 'remote');
      } else if (source === 'bundled') {
        const { found, remember } = await codec.bundled(options);
        if (found) return answer(found, 'bundled');
        if (remember !== undefined) memory.set(key, remember);
      } else if (source === 'fallback-url' && codec.fallback) {
        const found = await codec.fallback(page, path, options);
        return found ? answer(found, 'fallback-url') : missing();
      }
    }
    return missing();
  };

  return (await withLoadLogging(page, 'sys:load', params, walk, summarize)).value;
}
