// The configuration id names the active application: it keys every page cache
// and store, forms the default runtime base URL in a browser, and is
// remembered for the next start. These are the rules; the current id itself
// is part of the page state (page/page-state.ts).

import { bundledConfigModules, bundledConfigPath } from '../bundled/bundled-files';
import { readStoredText } from '../base/local-storage';
import { activeConfigStorageKey, configIdQueryParams } from '../base/page-names';

const validId = /^[a-z0-9][a-z0-9-]*$/;

/** Trimmed, lower-cased, '_' as '-'; "designer" in any form is "_designer"; anything else invalid is empty. */
export function normalizeConfigId(value: unknown): string {
  const text = value === undefined || value === null ? '' : String(value);
  const lowered = text.trim().toLowerCase();
  const hyphenated = lowered.replaceAll('_', '-');
  if (lowered === '_designer' || hyphenated === 'designer') return '_designer';
  return validId.test(hyphenated) ? hyphenated : '';
}

// Fixed at build time; this build names none.
const buildConfigIdList = '';

/** Build-time ids: the build's list, else the ids of the build-time configuration table. */
export function parseBundledConfigIds(list: string, tableKeys: readonly string[]): string[] {
  const ids = (raw: Iterable<string>): string[] => [...new Set([...raw].map(normalizeConfigId).filter((id) => id !== ''))];
  const listed = ids(list.split(','));
  if (listed.length > 0) return listed;
  const tableIds = [...tableKeys].sort().map((key) => /^\/configs\/(.*)\/app\.config\.json$/.exec(key)?.[1] ?? '');
  return ids(tableIds);
}

const bundledIds: readonly string[] = Object.freeze(parseBundledConfigIds(buildConfigIdList, Object.keys(bundledConfigModules)));

export function bundledConfigIds(): string[] {
  return [...bundledIds];
}

export function defaultConfigId(): string {
  return bundledIds[0] ?? '';
}

export function isBundledConfigId(value: unknown): boolean {
  const id = normalizeConfigId(value);
  return id !== '' && bundledIds.includes(id);
}

export function hasBundledConfig(value: unknown): boolean {
  const id = normalizeConfigId(value);
  return id !== '' && Object.hasOwn(bundledConfigModules, bundledConfigPath(id));
}

/** What the page's address and storage offer as the id, before normalising. */
export interface ConfigIdSources {
  search: string;
  pathname: string;
  stored: string | null;
}

/** The first non-empty segment of a page path, as written. */
export function firstPathSegment(pathname: string): string | undefined {
  return pathname.split('/').find((part) => part !== '');
}

/** The query, then the first path segment, then the stored id, then nothing. */
export function pickInitialConfigId(sources: ConfigIdSources): string {
  const query = new URLSearchParams(sources.search);
  for (const name of configIdQueryParams) {
    const value = query.get(name);
    if (value) return value;
  }
  const segment = firstPathSegment(sources.pathname);
  if (segment !== undefined) return segment;
  return sources.stored ?? '';
}

/** What the page's address and storage offer right now. */
export function pageConfigIdSources(): ConfigIdSources {
  const location = typeof window === 'undefined' ? undefined : window.location;
  return {
    search: location?.search ?? '',
    pathname: location?.pathname ?? '',
    stored: readStoredText(activeConfigStorageKey),
  };
}

/** The id a page starts with: what its sources name, when built in; else the build's default, else that id. */
export function initialConfigId(sources: ConfigIdSources): string {
  const id = normalizeConfigId(pickInitialConfigId(sources));
  if (isBundledConfigId(id) || hasBundledConfig(id)) return id;
  return defaultConfigId() || id;
}

// Where runtime files lie in a browser when nothing names a server.
const runtimeBaseTemplate = '/{config}';
// Used only by builds that set the template empty.
const developmentServerUrl = 'http://127.0.0.1:5173';

/** The runtime base URL a template gives for an id. */
export function expandRuntimeBase(template: string, value: unknown): string {
  const id = normalizeConfigId(value);
  const base = template === '' ? developmentServerUrl : template;
  if (base.includes('{config}')) return base.replaceAll('{config}', id).replace(/\/+$/, '');
  const trimmed = base.replace(/\/+$/, '');
  return id !== '' ? `${trimmed}/${id}` : trimmed;
}

/** The default runtime base URL of an id. */
export function runtimeBaseUrl(value: unknown): string {
  return expandRuntimeBase(runtimeBaseTemplate, value);
}
