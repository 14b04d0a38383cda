// Screens by id and by route, ready to render: the screen file loaded (or the
// inline screen taken), its data resolved, its references checked, and for a
// route every included screen, asset and icon loaded too, so the first render
// finds everything in the caches. Each step is timed on the console. The
// page's active configuration says whose screens they are: the loader is made
// for one page (createScreenLoader).

import { isRecord, ownValue, type JsonRecord } from '../../client/base/json-record';
import { isDependencyPreloadStarted, markDependencyPreloadStarted } from '../../client/cache/dependency-preload';
import type { AppConfig } from '../../client/base/app-config';
import { collectScreenIncludes, type ScreenInclude } from '../../screen/layout/screen-includes';
import { validateScreenReferences } from '../../client/config/screen-references';
import { ResourceLoadError, toResourceLoadError } from '../../client/errors/resource-load-error';
import { loadDataFile } from '../../client/files/data-files';
import { getCachedScreenById, loadScreenFileCached } from '../../client/files/screen-files';
import { preloadLucideIcons } from '../../client/icons/icon-loader';
import type { PageState } from '../../client/page/page-state';
import { preloadConfigAssets } from '../../screen/language/config-assets';
import { isExpressionString } from '../../screen/language/evaluate';
import { screenOwnerLabel, type ScreenDocument } from '../../screen/render/screen-document';
import { resolveScreenData } from '../../screen/runtime/screen-data';
import { activateConfigOf } from './config-id-of';
import { loadTimer, timed } from './load-timer';
import { resolveRoute } from './match-route';
import { collectAssetReferences, collectIconReferences, collectLayoutCode } from './references';
import { loadFormState } from '../../screen/render/node-form';
import { loadCodeForKeys } from '../registry';

const idOf = (screen: unknown): unknown => (isRecord(screen) ? ownValue(screen, 'id') : undefined);
const hasLayout = (screen: unknown): screen is ScreenDocument => isRecord(screen) && isRecord(ownValue(screen, 'layout'));
const screenResource = (id: string): string => `${id}.screen`;

function screenEntry(config: AppConfig, id: unknown): JsonRecord | undefined {
  const screens = Array.isArray(config.screens) ? config.screens : [];
  return screens.find((entry): entry is JsonRecord => isRecord(entry) && ownValue(entry, 'id') === id);
}

function lazyFile(entry: JsonRecord): string | null {
  const file = ownValue(entry, '_filename');
  return ownValue(entry, '_isLazyLoaded') === true && typeof file === 'string' ? file : null;
}

// A screen's data files, from the page's configuration.
function resolveData(page: PageState, screen: ScreenDocument): Promise<ScreenDocument> {
  return resolveScreenData(screen, (file) => loadDataFile(page, file));
}

// Runs once per file, before the screen enters the cache.
async function prepareScreen(page: PageState, value: unknown, file: string): Promise<ScreenDocument> {
  if (!isRecord(value)) return value as ScreenDocument;
  value._filename = file;
  return resolveData(page, value as ScreenDocument);
}

function loadScreenFile(page: PageState, file: string, configId: string): Promise<ScreenDocument> {
  const prepare = (value: unknown, name: string) => prepareScreen(page, value, name);
  return timed(`screen file "${file}"`, undefined, () => loadScreenFileCached<ScreenDocument>(page, file, prepare, configId), idOf);
}

/** The loaded screen of that id, else the configuration's entry (maybe lazy, without a layout), else null. */
function screenById(page: PageState, config: AppConfig, id: string): ScreenDocument | null {
  const cached = getCachedScreenById<ScreenDocument>(page, id, page.configId);
  return cached ?? ((screenEntry(config, id) as ScreenDocument | undefined) ?? null);
}

// A lazy entry's file, else the cached screen of that id, else the entry itself.
async function screenOfEntry(page: PageState, entry: JsonRecord, id: string, configId: string): Promise<ScreenDocument> {
  const file = lazyFile(entry);
  if (file === null) return getCachedScreenById<ScreenDocument>(page, id, configId) ?? (entry as ScreenDocument);
  try {
    return await loadScreenFile(page, file, configId);
  } catch (error) {
    throw toResourceLoadError(error, 'screen', screenResource(id));
  }
}

/**
 * How a screen's conditions read where it is about to draw (a screen drawn
 * around every route, in that route's shell values): its loader then waits
 * only for the code of the parts shown there.
 */
export type ShownParts = (screen: ScreenDocument) => (when: unknown) => boolean;

// Components outside the page's entry come in chunks of their own, and so
// does the form library: a screen is handed over once the code of every
// component it draws (and of the forms it draws) is there, so it draws whole
// at once, with nothing popping in later.
async function loadScreenCode(page: PageState, screens: readonly ScreenDocument[], shown?: ShownParts): Promise<void> {
  const needed = screens.filter(hasLayout).map((screen) => collectLayoutCode(page, screen.layout, shown?.(screen)));
  const forms = needed.some((code) => code.form)
    ? loadFormState().catch(() => {
        // the form element reports it when drawn
      })
    : null;
  await Promise.all([loadCodeForKeys(needed.flatMap((code) => [...code.components])), forms]);
}

function loadScreenById(page: PageState, config: AppConfig, id: string, shown?: ShownParts, preloadAfter?: PromiseLike<unknown>): Promise<ScreenDocument> {
  const configId = activateConfigOf(page, config);
  return timed(`screen id "${id}"`, undefined, async () => {
    const entry = screenEntry(config, id);
    if (!entry) throw new ResourceLoadError({ kind: 'screen', resource: screenResource(id) });
    const screen = await screenOfEntry(page, entry, id, configId);
    await resolveData(page, screen);
    validateScreenReferences(config, screen);
    startDependencyPreload(page, config, screen, preloadAfter);
    await loadScreenCode(page, [screen], shown);
    return screen;
  }, idOf);
}

async function loadInclude(page: PageState, config: AppConfig, include: ScreenInclude, owner: string, configId: string): Promise<ScreenDocument> {
  const resource = screenResource(include.id);
  const callTree = [owner.replace(/\.screen$/i, ''), include.id];
  const options = { ...(include.params ? { params: include.params } : {}), callTree };
  const entry = screenEntry(config, include.id);
  if (!entry) throw new ResourceLoadError({ kind: 'screen', resource, owner });
  const file = lazyFile(entry);
  if (file !== null) {
    try {
      const screen = await loadScreenFile(page, file, configId);
      validateScreenReferences(config, screen, options);
      return screen;
    } catch (error) {
      throw toResourceLoadError(error, 'screen', resource, owner);
    }
  }
  const screen = getCachedScreenById<ScreenDocument>(page, include.id, configId) ?? (entry as ScreenDocument);
  await resolveData(page, screen);
  validateScreenReferences(config, screen, options);
  return screen;
}

/**
 * The included screens, then those they include, each id at most once per
 * call tree: `seen` is shared by every level, so a screen that includes
 * itself, directly or through another, ends the recursion.
 */
async function loadSubScreens(page: PageState, config: AppConfig, includes: readonly ScreenInclude[], owner: string, seen: Set<string> = new Set()): Promise<ScreenDocument[]> {
  // An id written as an expression (the screen "app" shows `${shell.activeScreenId}`)
  // names a screen only when rendered; it is no file to load here.
  const remaining = includes.filter((include) => !seen.has(include.id) && !isExpressionString(include.id));
  for (const include of remaining) seen.add(include.id);
  if (remaining.length === 0) return [];
  const configId = page.configId;
  const loaded = await timed(`subscreens for "${owner}"`, remaining.map((include) => include.id), () =>
    Promise.all(remaining.map((include) => loadInclude(page, config, include, owner, configId))), (screens) => ({ count: screens.length }));
  const below = await Promise.all(
    loaded.filter(hasLayout).map((screen) => loadSubScreens(page, config, collectScreenIncludes(screen.layout), screenOwnerLabel(screen), seen)),
  );
  return [...loaded, ...below.flat()];
}

export async function preloadScreenResources(page: PageState, config: AppConfig, screen: ScreenDocument, extraFiles: readonly string[] = []): Promise<void> {
  const owner = screenOwnerLabel(screen);
  const assets = [...extraFiles, ...collectAssetReferences(screen.layout)];
  const icons = collectIconReferences(screen.layout);
  const timer = assets.length > 0 || icons.length > 0 ? loadTimer(`resources for "${owner}"`, { assets, icons }) : null;
  try {
    // Each is a host or network round trip: side by side, the screen waits for
    // the longer; an asset's failure is still the one reported when both fail.
    const [assetsLoaded, iconsLoaded] = await Promise.allSettled([
      preloadConfigAssets(page, assets),
      preloadLucideIcons(page, icons, typeof config.lucide === 'string' ? config.lucide : ''),
    ]);
    if (assetsLoaded.status === 'rejected') throw assetsLoaded.reason;
    if (iconsLoaded.status === 'rejected') throw iconsLoaded.reason;
  } catch (error) {
    timer?.failed(error);
    throw toResourceLoadError(error, 'asset', 'unknown', owner);
  }
  timer?.done();
}

async function preloadEach(page: PageState, config: AppConfig, screens: readonly ScreenDocument[]): Promise<void> {
  for (const screen of screens) if (hasLayout(screen)) await preloadScreenResources(page, config, screen);
}

async function preloadScreenDependencies(page: PageState, config: AppConfig, screen: ScreenDocument): Promise<void> {
  const owner = screenOwnerLabel(screen);
  const subscreens = await loadSubScreens(page, config, collectScreenIncludes(screen.layout), owner);
  await preloadScreenResources(page, config, screen);
  await preloadEach(page, config, subscreens);
}

/**
 * Preloads a screen's sub-screens, assets and icons in the background, once
 * per screen object, when `after` has settled.
 */
function startDependencyPreload(page: PageState, config: AppConfig, screen: ScreenDocument, after?: PromiseLike<unknown>): void {
  if (!isRecord(screen) || isDependencyPreloadStarted(page, screen)) return;
  markDependencyPreloadStarted(page, screen);
  const settled = after ? Promise.resolve(after).catch(() => undefined) : Promise.resolve();
  settled.then(() => preloadScreenDependencies(page, config, screen)).catch((error: unknown) => {
    console.warn(`[screen-loader] Dependency pre-load failed for screen "${String(idOf(screen))}":`, error);
  });
}

function fullscreenBackgroundFile(config: AppConfig): string[] {
  const fullscreen = isRecord(config.chrome) ? ownValue(config.chrome, 'fullscreen') : undefined;
  const background = isRecord(fullscreen) ? ownValue(fullscreen, 'background') : undefined;
  const file = isRecord(background) ? ownValue(background, 'file') : undefined;
  return typeof file === 'string' && file !== '' ? [file] : [];
}

/** The route's screen with every included screen loaded and every asset and icon preloaded. */
function loadRouteScreen(page: PageState, config: AppConfig, path: string): Promise<ScreenDocument> {
  const configId = activateConfigOf(page, config);
  return timed(`route "${path}"`, undefined, async () => {
    const route = resolveRoute(page, config, path);
    const screenId = route ? ownValue(route, 'screenId') : undefined;
    const entry = screenEntry(config, screenId);
    if (!entry || typeof screenId !== 'string') throw new Error(`Screen not found for route "${path}"`);
    const screen = await screenOfEntry(page, entry, screenId, configId);
    await resolveData(page, screen);
    validateScreenReferences(config, screen);
    const subscreens = await loadSubScreens(page, config, collectScreenIncludes(screen.layout), screenOwnerLabel(screen));
    const extra = route && route.chrome === 'fullscreen' ? fullscreenBackgroundFile(config) : [];
    const code = loadScreenCode(page, [screen, ...subscreens]);
    await preloadScreenResources(page, config, screen, extra);
    await preloadEach(page, config, subscreens);
    await code;
    return screen;
  }, (screen) => ({ screenId: idOf(screen) }));
}

/** Screens by id and by route for one page: the page's active configuration names whose they are. */
export interface ScreenLoader {
  loadScreenFile(file: string): Promise<ScreenDocument>;
  screenById(config: AppConfig, id: string): ScreenDocument | null;
  /**
   * `shown` limits the code waited for to the parts shown; the background
   * preload of what the screen names waits for `preloadAfter`, if given.
   */
  loadScreenById(config: AppConfig, id: string, shown?: ShownParts, preloadAfter?: PromiseLike<unknown>): Promise<ScreenDocument>;
  /** Loads the code of the parts of a loaded screen that are shown as `shown` reads its conditions. */
  loadShownCode(screen: ScreenDocument, shown: ShownParts): Promise<void>;
  loadSubScreens(config: AppConfig, includes: readonly ScreenInclude[], owner: string, seen?: Set<string>): Promise<ScreenDocument[]>;
  loadRouteScreen(config: AppConfig, path: string): Promise<ScreenDocument>;
}

export function createScreenLoader(page: PageState): ScreenLoader {
  return {
    loadScreenFile: (file) => loadScreenFile(page, file, page.configId),
    screenById: (config, id) => screenById(page, config, id),
    loadScreenById: (config, id, shown, preloadAfter) => loadScreenById(page, config, id, shown, preloadAfter),
    loadShownCode: (screen, shown) => loadScreenCode(page, [screen], shown),
    loadSubScreens: (config, includes, owner, seen) => loadSubScreens(page, config, includes, owner, seen),
    loadRouteScreen: (config, path) => loadRouteScreen(page, config, path),
  };
}
