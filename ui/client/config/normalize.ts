// Turns the raw app.config.json record into an AppConfig: every default
// filled in, the screen list in one shape. The raw record is never changed;
// every replaced section is a new object.

import type { AppConfig, AppSection, LazyScreenEntry, RouteDefinition } from '../base/app-config';
import { configError } from './config-error';
import { isRecord, ownValue, type JsonRecord } from '../base/json-record';

export const defaultFullscreenClassName =
  'safe-shell app-shell app-shell-surface screen-scroll overflow-auto px-4 py-6 sm:px-6 lg:px-8';

export type ErrorScreenKind = 'config' | 'resource';

const defaultErrorScreenIds: Record<ErrorScreenKind, string> = {
  config: 'config-error',
  resource: 'resource-error',
};

const screenFileSuffix = '.screen.json';

/** The id of a screen file: its name without a final ".screen.json". */
export function screenIdOfFile(file: string): string {
  return file.endsWith(screenFileSuffix) ? file.slice(0, -screenFileSuffix.length) : file;
}

/** Blank or non-text gives the default; the suffix is dropped in any case. */
function errorScreenId(value: unknown, kind: ErrorScreenKind): string {
  if (typeof value !== 'string' || value.trim() === '') return defaultErrorScreenIds[kind];
  const id = value.trim();
  return id.toLowerCase().endsWith(screenFileSuffix) ? id.slice(0, -screenFileSuffix.length) : id;
}

/**
 * File name of the configuration or resource error screen. Takes a raw, a
 * normalised or no configuration, so start-up can find the screen even when
 * loading or parsing failed.
 */
export function errorScreenFile(config: unknown, kind: ErrorScreenKind): string {
  const screens = isRecord(config) ? ownValue(config, 'errorScreens') : undefined;
  const value = isRecord(screens) ? ownValue(screens, kind) : undefined;
  return errorScreenId(value, kind) + screenFileSuffix;
}

/** The file name a screen entry object names: `file`, else `path`, else `_filename`. */
export function entryFileName(entry: JsonRecord): string | undefined {
  for (const key of ['file', 'path', '_filename']) {
    const value = ownValue(entry, key);
    if (typeof value === 'string') return value;
  }
  return undefined;
}

function normalizeScreenEntry(entry: unknown): unknown {
  if (typeof entry === 'string') {
    const lazy: LazyScreenEntry = { id: screenIdOfFile(entry), _filename: entry, _isLazyLoaded: true };
    return lazy;
  }
  if (!isRecord(entry)) return entry;
  const file = entryFileName(entry);
  if (file === undefined) return entry; // an inline screen
  const id = ownValue(entry, 'id');
  const lazy: LazyScreenEntry = {
    ...entry,
    id: typeof id === 'string' ? id : screenIdOfFile(file),
    _filename: file,
    _isLazyLoaded: true,
  };
  return lazy;
}

function normalizeRoute(entry: unknown): RouteDefinition {
  const route = isRecord(entry) ? entry : {};
  const chrome = ownValue(route, 'chrome');
  const auth = ownValue(route, 'auth');
  return { ...route, chrome: chrome ?? 'shell', auth: auth ?? 'required' };
}

function normalizeAction(entry: unknown): unknown {
  if (!isRecord(entry)) return entry; // refused by validateAppActions
  return { storeAuth: false, onSuccess: [], ...entry };
}

/** Route paths with their raw auth value; only object routes with a text path count. */
function pathRoutes(routes: unknown): { path: string; auth: unknown }[] {
  if (!Array.isArray(routes)) return [];
  const found: { path: string; auth: unknown }[] = [];
  for (const route of routes) {
    if (!isRecord(route)) continue;
    const path = ownValue(route, 'path');
    if (typeof path === 'string') found.push({ path, auth: ownValue(route, 'auth') });
  }
  return found;
}

function normalizeAuth(raw: unknown, routes: unknown): AppConfig['auth'] {
  const auth = isRecord(raw) ? raw : {};
  const candidates = pathRoutes(routes);
  const firstPath = candidates[0]?.path ?? '/';
  const unauthenticated = ownValue(auth, 'unauthenticatedRoute');
  const unauthorized = ownValue(auth, 'unauthorizedRoute');
  return {
    unauthenticatedRoute:
      typeof unauthenticated === 'string'
        ? unauthenticated
        : (candidates.find((r) => r.auth === 'public')?.path ?? firstPath),
    unauthorizedRoute:
      typeof unauthorized === 'string'
        ? unauthorized
        : (candidates.find((r) => r.auth !== 'public')?.path ?? firstPath),
  };
}

function normalizeChrome(raw: unknown): AppConfig['chrome'] {
  const chrome = isRecord(raw) ? raw : {};
  const rawFullscreen = ownValue(chrome, 'fullscreen');
  const fullscreenRaw = isRecord(rawFullscreen) ? rawFullscreen : {};
  const fullscreen: JsonRecord = { className: defaultFullscreenClassName, ...fullscreenRaw };
  const background = ownValue(fullscreenRaw, 'background');
  if (isRecord(background)) {
    fullscreen.background = { size: 'cover', position: 'center', repeat: 'no-repeat', ...background };
  }
  return { ...chrome, fullscreen };
}

function normalizeApp(app: JsonRecord): AppSection {
  const debug = ownValue(app, 'debug');
  return { ...app, debug: { showRuntimeErrors: false, ...(isRecord(debug) ? debug : {}) } };
}

export function normalizeAppConfig(raw: unknown): AppConfig {
  if (!isRecord(raw)) throw configError('Invalid ORVEX app configuration', 'root', 'invalid_config');
  const app = ownValue(raw, 'app');
  if (!isRecord(app)) throw configError('"app" must be an object.', 'root', 'invalid_config');

  const routes = ownValue(raw, 'routes');
  const auth = normalizeAuth(ownValue(raw, 'auth'), routes);
  const rawErrorScreens = ownValue(raw, 'errorScreens');
  const errorScreenSource = isRecord(rawErrorScreens) ? rawErrorScreens : {};
  const errorScreens = {
    config: errorScreenId(ownValue(errorScreenSource, 'config'), 'config'),
    resource: errorScreenId(ownValue(errorScreenSource, 'resource'), 'resource'),
  };

  if (!Array.isArray(routes)) throw configError('"routes" must be an array.', 'routes', 'invalid_type');
  const screens = ownValue(raw, 'screens');
  if (!Array.isArray(screens)) throw configError('"screens" must be an array.', 'screens', 'invalid_type');

  const services = ownValue(raw, 'services');
  const rawData = ownValue(raw, 'data');
  const data = isRecord(rawData) ? rawData : {};
  const resources = ownValue(data, 'resources');
  const actions = ownValue(raw, 'actions');
  const lucide = ownValue(raw, 'lucide');

  const config: AppConfig = {
    ...raw,
    app: normalizeApp(app),
    routes: routes.map(normalizeRoute),
    screens: screens.map(normalizeScreenEntry),
    services: isRecord(services) ? services : {},
    data: { ...data, resources: Array.isArray(resources) ? resources : [] },
    // Entries are checked by validateAppActions right after normalising.
    actions: (Array.isArray(actions) ? actions.map(normalizeAction) : []) as AppConfig['actions'],
    auth,
    errorScreens,
    chrome: normalizeChrome(ownValue(raw, 'chrome')),
  };
  if (typeof lucide === 'string') config.lucide = lucide;
  else delete config.lucide;
  return config;
}
