// "lucide:<name>" icons: the SVG file "assets/<name>.svg" of the configuration
// (app-data store, remote server, or the configuration's icon base URL),
// parsed once per configuration, name and base. The promise is kept, a failed
// one too, so every widget naming one icon shares a single load and a missing
// icon is reported once until the caches are reset.

import { bundledAssetModules, bundledAssetPath } from '../bundled/bundled-files';
import { createMapCache } from '../cache/factories';
import { withErrorAttempted, withErrorSource, ResourceLoadError } from '../errors/resource-load-error';
import type { PageState } from '../page/page-types';
import { remoteFetchFailureText } from '../errors/remote-fetch-error';
import { loadRuntimeText } from '../resources/loaders';
import { remoteFailure } from '../resources/remote';
import { isLucideReference, normalizeIconName } from './icon-name';
import { parseIconShape, type IconShape } from './icon-shape';

const icons = createMapCache<string, Promise<IconShape>>('cache:lucide');

export const resetIcons = (page: PageState): void => icons.clear(page);

export function getCachedIcon(page: PageState, key: string): Promise<IconShape> | undefined {
  return icons.get(page, key);
}

export function cacheIcon(page: PageState, key: string, load: Promise<IconShape>): Promise<IconShape> {
  icons.set(page, key, load);
  return load;
}

/** The base URL joined with a file: the base's trailing '/' removed, one '/' between. */
function joinBase(base: string, file: string): string {
  return `${base.replace(/\/$/, '')}/${file}`;
}

async function loadIcon(page: PageState, reference: string, name: string, base: string): Promise<IconShape> {
  const file = `${name}.svg`;
  const attempted = base !== '' ? joinBase(base, file) : `AppDataDir/config/assets/${file}`;
  const configId = page.configId;
  const text = await loadRuntimeText(page, {
    relativePath: `assets/${file}`,
    resourceType: 'icon',
    bundled: () => {
      const key = bundledAssetPath(configId, file);
      return Object.hasOwn(bundledAssetModules, key) ? bundledAssetModules[key]!() : null;
    },
    ...(base !== '' ? { fallbackUrl: attempted } : {}),
  });
  if (text === null || text === '') {
    // In a browser the web server was asked first: say what it answered.
    const fetched = remoteFailure(page, `assets/${file}`);
    const detail = fetched ? { detail: remoteFetchFailureText(fetched) } : {};
    throw new ResourceLoadError({ kind: 'icon', resource: reference, source: reference, attempted, ...detail });
  }
  try {
    return parseIconShape(text, file);
  } catch (error) {
    if (error instanceof ResourceLoadError) throw withErrorAttempted(withErrorSource(error, reference), attempted);
    throw error;
  }
}

/** The icon's drawable elements; null for a text that is no usable "lucide:" reference. */
export function loadLucideIcon(page: PageState, reference: string, base = ''): Promise<IconShape | null> {
  const trimmed = reference.trim();
  const name = trimmed.startsWith('lucide:') ? normalizeIconName(trimmed) : null;
  if (name === null) return Promise.resolve(null);
  const key = `${page.configId}:${name}|${base}`;
  const cached = getCachedIcon(page, key);
  if (cached) return cached;
  const load = loadIcon(page, trimmed, name, base);
  // Callers handle the failure; the kept promise must not count as unhandled.
  load.catch(() => {});
  return cacheIcon(page, key, load);
}

/** Loads every distinct icon the list names, all at once; fails when one fails. */
export async function preloadLucideIcons(page: PageState, references: readonly unknown[], base = ''): Promise<void> {
  const names = new Set<string>();
  for (const reference of references) {
    if (typeof reference !== 'string' || !isLucideReference(reference)) continue;
    const name = normalizeIconName(reference);
    if (name !== null) names.add(name);
  }
  await Promise.all([...names].map((name) => loadLucideIcon(page, `lucide:${name}`, base)));
}
