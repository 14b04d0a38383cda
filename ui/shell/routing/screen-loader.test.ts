import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../test/fake-host';
import { stubImage } from '../../test/fake-fetch';
import { isDependencyPreloadStarted } from '../../client/cache/dependency-preload';
import { normalizeAppConfig } from '../../client/config/normalize';
import { createPageState, type PageState } from '../../client/page/page-state';
import { createScreenLoader, type ScreenLoader } from './screen-loader';
import { activateConfigOf } from './config-id-of';

let host: FakeHost;
const icon = '<svg xmlns="http://www.w3.org/2000/svg"><path d="M1 1"/></svg>';
const screen = (id: string, layout: unknown, extra: object = {}) => JSON.stringify({ id, layout, ...extra });

// The loader of the page that `page` made last.
let loader: ScreenLoader;
let pageState: PageState;
const loadRouteScreen: ScreenLoader['loadRouteScreen'] = (...args) => loader.loadRouteScreen(...args);
const loadScreenById: ScreenLoader['loadScreenById'] = (...args) => loader.loadScreenById(...args);
const loadSubScreens: ScreenLoader['loadSubScreens'] = (...args) => loader.loadSubScreens(...args);
const screenById: ScreenLoader['screenById'] = (...args) => loader.screenById(...args);

function page(raw: Record<string, unknown>, files: Record<string, string | number[]>) {
  host = installFakeHost({ files });
  pageState = createPageState();
  loader = createScreenLoader(pageState);
  stubImage();
  return normalizeAppConfig({ app: { name: 'Shop' }, ...raw });
}

const reads = () => host.calls.filter((c) => c.command.startsWith('read_runtime')).map((c) => c.args?.relativePath);

beforeEach(() => {
  vi.spyOn(console, 'debug').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  host.uninstall();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('loadRouteScreen', () => {
  it('loads a screen that includes itself and a sibling that includes it back, each file once, with its data, assets and icons', async () => {
    const config = page(
      { routes: [{ path: '/home', screenId: 'home', auth: 'public' }], screens: ['home.screen.json', 'side.screen.json'] },
      {
        'screens/home.screen.json': screen('home', { type: 'div', children: [{ type: 'screen', screenId: 'home' }, { type: 'screen', screenId: 'side' }, { type: 'Icon', name: 'lucide:star' }] }, { data: 'numbers.data.json' }),
        'screens/side.screen.json': screen('side', { type: 'div', children: [{ type: 'screen', screenId: 'home' }, { type: 'img', src: 'logo.png' }] }),
        'data/numbers.data.json': '{"n":1}',
        'assets/star.svg': icon,
        'assets/logo.png': [137, 80, 78, 71],
      },
    );
    const home = await loadRouteScreen(config, '/home?tab=1');
    expect(home).toMatchObject({ id: 'home', _filename: 'home.screen.json', _resolvedData: { n: 1 } });
    expect(reads().sort()).toEqual(['assets/logo.png', 'assets/star.svg', 'data/numbers.data.json', 'screens/home.screen.json', 'screens/side.screen.json']);
    expect(screenById(config, 'side')).toMatchObject({ id: 'side', _filename: 'side.screen.json' });
    // A route load waits for everything itself and starts no background preload.
    expect(isDependencyPreloadStarted(pageState, home)).toBe(false);
    expect(console.debug).toHaveBeenCalledWith('[orvex] loading route "/home?tab=1"');
    expect(console.debug).toHaveBeenCalledWith(expect.stringMatching(/^\[orvex\] loaded route "\/home\?tab=1" in \d+ms$/), { screenId: 'home' });
    expect(console.debug).toHaveBeenCalledWith('[orvex] loading subscreens for "home.screen"', ['home', 'side']);
  });

  it.each([
    ['a route whose screen is not configured', { routes: [{ path: '/', screenId: 'gone' }], screens: [] }, /^Screen not found for route "\/"$/],
    ['a lazy screen whose file is missing', { routes: [{ path: '/', screenId: 'orders' }], screens: ['orders.screen.json'] }, "sub-screen 'orders.screen' not found"],
  ])('fails for %s', async (_name, raw, message) => {
    const config = page(raw, {});
    await expect(loadRouteScreen(config, '/')).rejects.toThrow(message);
  });

  it('names the including screen and the chain for a missing sub-screen', async () => {
    const config = page({ routes: [{ path: '/', screenId: 'home' }], screens: ['home.screen.json'] }, {
      'screens/home.screen.json': screen('home', { type: 'screen', screenId: 'orders' }),
    });
    await expect(loadRouteScreen(config, '/')).rejects.toMatchObject({ kind: 'screen', resource: 'orders.screen', owner: 'home.screen', message: "'home.screen' -> sub-screen 'orders.screen' not found" });
  });

  it('preloads the fullscreen background with a fullscreen route only, and reports a missing asset for its screen', async () => {
    const raw = (chrome: string) => ({
      routes: [{ path: '/', screenId: 'splash', chrome }],
      screens: [{ id: 'splash', layout: { type: 'div' } }],
      chrome: { fullscreen: { background: { file: 'bg.png' } } },
    });
    await loadRouteScreen(page(raw('shell'), {}), '/');
    expect(reads()).toEqual([]);
    await expect(loadRouteScreen(page(raw('fullscreen'), {}), '/')).rejects.toMatchObject({ kind: 'asset', resource: 'bg.png', owner: 'splash.screen' });
  });

  it('asks for a screen\'s icons while its assets are still on the way, and reports a missing asset before a missing icon', async () => {
    const layout = { type: 'div', children: [{ type: 'img', src: 'logo.png' }, { type: 'Icon', name: 'lucide:star' }] };
    const config = page({ routes: [{ path: '/', screenId: 'home' }], screens: [{ id: 'home', layout }] }, { 'assets/logo.png': [137, 80, 78, 71], 'assets/star.svg': icon });
    // The host holds every asset until the icon has been asked for.
    const runtime = (globalThis as { __ORVEX_TEST_RUNTIME__?: { invoke(command: string, args?: Record<string, unknown>): Promise<unknown> } }).__ORVEX_TEST_RUNTIME__!;
    const invoke = runtime.invoke.bind(runtime);
    let iconAsked!: () => void;
    const iconAskedFor = new Promise<void>((done) => (iconAsked = done));
    runtime.invoke = async (command, args) => {
      if (args?.relativePath === 'assets/star.svg') iconAsked();
      if (args?.relativePath === 'assets/logo.png') await iconAskedFor;
      return invoke(command, args);
    };
    await loadRouteScreen(config, '/');
    expect(reads().sort()).toEqual(['assets/logo.png', 'assets/star.svg']);

    const missing = page({ routes: [{ path: '/', screenId: 'home' }], screens: [{ id: 'home', layout }] }, {});
    await expect(loadRouteScreen(missing, '/')).rejects.toMatchObject({ kind: 'asset', resource: 'logo.png', owner: 'home.screen' });
  });
});

describe('loadScreenById', () => {
  it('answers the screen at once and preloads what it names in the background, once', async () => {
    const config = page({ routes: [{ path: '/', screenId: 'home' }], screens: ['home.screen.json', { id: 'app', layout: { type: 'Icon', name: 'lucide:menu' } }] }, {
      'screens/home.screen.json': screen('home', { type: 'div' }),
      'assets/menu.svg': icon,
    });
    const app = await loadScreenById(config, 'app');
    expect(isDependencyPreloadStarted(pageState, app)).toBe(true);
    await vi.waitFor(() => expect(reads()).toEqual(['assets/menu.svg']));
    await loadScreenById(config, 'app');
    expect(reads()).toEqual(['assets/menu.svg']);
    await expect(loadScreenById(config, 'nope')).rejects.toMatchObject({ kind: 'screen', resource: 'nope.screen' });
  });

  it('holds the background preload until the promise it is given settles, failed or not', async () => {
    const config = page({ routes: [], screens: [{ id: 'app', layout: { type: 'Icon', name: 'lucide:menu' } }] }, { 'assets/menu.svg': icon });
    let release: (reason: unknown) => void = () => {};
    const app = await loadScreenById(config, 'app', undefined, new Promise((_done, failed) => (release = failed)));
    await new Promise((done) => setTimeout(done, 20));
    expect(reads()).toEqual([]);
    release('the first route failed');
    await vi.waitFor(() => expect(reads()).toEqual(['assets/menu.svg']));
    expect(isDependencyPreloadStarted(pageState, app)).toBe(true);
  });

  it('only warns when a background preload fails', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const config = page({ routes: [], screens: [{ id: 'app', layout: { type: 'img', src: 'gone.png' } }] }, {});
    await loadScreenById(config, 'app');
    await vi.waitFor(() => expect(warn).toHaveBeenCalledWith('[screen-loader] Dependency pre-load failed for screen "app":', expect.objectContaining({ resource: 'gone.png' })));
  });
});

describe('loadSubScreens', () => {
  it('processes two includes of one id in the same layout, and none already seen', async () => {
    const config = page({ routes: [], screens: [{ id: 'a', layout: { type: 'div' } }, { id: 'b', layout: { type: 'div' } }] }, {});
    const seen = new Set(['b']);
    const loaded = await loadSubScreens(config, [{ id: 'a', path: 'x' }, { id: 'a', path: 'y' }, { id: 'b', path: 'z' }], 'home.screen', seen);
    expect(loaded.map((s) => s.id)).toEqual(['a', 'a']);
    expect([...seen]).toEqual(['b', 'a']);
  });
});

describe('activateConfigOf', () => {
  it.each([
    [{ _meta: { configurationId: 'Sales_EU' }, app: { name: 'x' } }, 'sales-eu'],
    [{ _meta: { configurationId: '!!' }, app: { name: 'Shop', id: 'y' } }, 'shop'],
    [{ app: { name: 'Mein Laden', id: 'laden' } }, 'laden'],
  ])('%j gives %j and makes it current', (config, id) => {
    host = installFakeHost();
    const state = createPageState();
    expect(activateConfigOf(state, config as never)).toBe(id);
    expect(state.configId).toBe(id);
  });
});
