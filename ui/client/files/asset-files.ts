// Asset URLs: at once for rendering (the default location until the file is
// loaded), and as a promise that completes when the image is ready.

import { createMapCacheGroup } from '../cache/factories';
import { runtimeBaseUrl } from '../config-id/config-id';
import type { PageState } from '../page/page-types';
import { loadedBinaryUrl, loadRuntimeBinary } from '../resources/loaders';
import { missingFileError } from './missing-file';

const assets = createMapCacheGroup(
  'cache:asset',
  () => ({
    resolvedUrls: new Map<string, string>(),
    // A failed load stays too, so a missing asset is reported once until a reset.
    loads: new Map<string, Promise<string>>(),
  }),
  {
    stats: ({ resolvedUrls, loads }) => ({
      resolvedCount: resolvedUrls.size,
      loadedCount: loads.size,
      resolvedFiles: [...resolvedUrls.keys()],
      loadedFiles: [...loads.keys()],
    }),
  },
);

export const resetAssetUrls = (page: PageState): void => assets.reset(page);

const fileKey = (page: PageState, file: string): string => `${page.configId}:${file}`;

/** A URL for the asset right now: the loaded object URL, else the default location. */
export function resolveAssetUrl(page: PageState, file: string): string {
  const loaded = loadedBinaryUrl(page, `assets/${file}`);
  if (loaded !== '') return loaded;
  const key = fileKey(page, file);
  const { resolvedUrls } = assets.maps(page);
  const resolved = resolvedUrls.get(key);
  if (resolved !== undefined) return resolved;
  const url = `${runtimeBaseUrl(page.configId)}/assets/${file.replace(/^\/+/, '')}`;
  resolvedUrls.set(key, url);
  return url;
}

// Completes once the image has loaded or failed to load: both mean the
// browser is done with it.
function preloadImage(url: string): Promise<string> {
  if (typeof Image !== 'function') return Promise.resolve(url);
  return new Promise((resolve) => {
    const image = new Image();
    image.onload = () => resolve(url);
    image.onerror = () => resolve(url);
    image.src = url;
  });
}

async function loadAsset(page: PageState, file: string): Promise<string> {
  const url = await loadRuntimeBinary(page, { relativePath: `assets/${file}`, bundledUrl: '', resourceType: 'asset' });
  if (url === '') throw missingFileError(page, 'asset', file, `assets/${file}`);
  return preloadImage(url);
}

/** The asset's URL once it is ready; fails with a resource error of kind "asset" when it is missing. */
export function loadAssetUrl(page: PageState, file: string): Promise<string> {
  const key = fileKey(page, file);
  const { loads } = assets.maps(page);
  let load = loads.get(key);
  if (!load) {
    load = loadAsset(page, file);
    // The failure is the callers' to handle; the cached promise must not count as unhandled.
    load.catch(() => {});
    loads.set(key, load);
  }
  return load;
}
