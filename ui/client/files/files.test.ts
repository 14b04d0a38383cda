import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../test/fake-host';
import { stubFetch, stubImage } from '../../test/fake-fetch';
import * as registry from '../cache/registry';
import { createPageState } from '../page/page-state';
import * as loaders from '../resources/loaders';
import * as assetFiles from './asset-files';
import * as dataFiles from './data-files';
import * as screenFiles from './screen-files';

// A fresh page: a new page state with empty caches.
async function startPage(configId = 'shop') {
  const page = createPageState();
  page.activateConfig(configId);
  return { page, ...screenFiles, ...dataFiles, ...assetFiles, ...loaders, ...registry };
}

let fake: FakeHost | null = null;
afterEach(() => {
  fake?.uninstall();
  fake = null;
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const loadEvents = (host: FakeHost) => host.logEntries().filter((e) => e.actionId === 'sys:load').map((e) => e.event);

describe('screen files', () => {
  it('shares one load between concurrent callers and indexes the screen by id', async () => {
    fake = installFakeHost({ files: { 'screens/orders-list.screen.json': '{"id":"orders","layout":{"type":"div"}}' } });
    vi.spyOn(console, 'debug').mockImplementation(() => {});
    const m = await startPage();
    const prepare = vi.fn(async (value: unknown, file: string) => ({ ...(value as object), _filename: file }));
    const [a, b] = await Promise.all([m.loadScreenFileCached(m.page, 'orders-list.screen.json', prepare), m.loadScreenFileCached(m.page, 'orders-list.screen.json', prepare)]);
    expect(a).toBe(b);
    expect(prepare).toHaveBeenCalledTimes(1);
    expect(loadEvents(fake)).toEqual(['ActionStarted', 'ActionCompleted']);
    expect(m.getCachedScreenById(m.page, 'orders')).toBe(a);
    expect(m.getCachedScreenById(m.page, 'orders', 'crm')).toBeNull();
    expect(await m.loadScreenFileCached(m.page, 'orders-list.screen.json', prepare)).toBe(a);
    expect(console.debug).toHaveBeenCalledWith('[orvex] screen cache hit', 'orders-list.screen.json');
    const stats = m.registeredCaches(m.page).find((r) => r.id === 'cache:screen')!.stats!(m.page);
    expect(stats).toEqual({ cachedCount: 1, cachedFiles: ['shop:orders-list.screen.json'], cachedIds: ['shop:orders'], pendingFiles: [] });
  });

  it('fails a screen found nowhere and tries again on the next request', async () => {
    fake = installFakeHost();
    const m = await startPage();
    const prepare = (value: unknown) => value;
    await expect(m.loadScreenFileCached(m.page, 'home.screen.json', prepare)).rejects.toThrow('Screen file not found: "/configs/shop/screens/home.screen.json". Available: []');
    fake.files.set('screens/home.screen.json', '{"id":"home"}');
    await expect(m.loadScreenFileCached(m.page, 'home.screen.json', prepare)).resolves.toEqual({ id: 'home' });
    expect(fake.commands()).toEqual(['read_runtime_config_text', 'read_runtime_config_text']);
  });
});

describe('files the web server did not give (browser mode)', () => {
  const base = `${window.location.origin}/shop`;

  it('says which address failed and how, instead of naming the empty page build', async () => {
    stubFetch({ [`${base}/screens/home.screen.json`]: new TypeError('Failed to fetch'), [`${base}/assets/logo.png`]: new TypeError('Load failed') });
    const m = await startPage();
    await expect(m.loadScreenFileCached(m.page, 'home.screen.json', (value) => value)).rejects.toThrow(
      `Screen file "home.screen.json" could not be fetched: GET ${base}/screens/home.screen.json failed: Failed to fetch (the server is unreachable, or it answered without a CORS header that lets this page read it)`,
    );
    await expect(m.loadDataFile(m.page, 'none.data.json')).rejects.toMatchObject({
      kind: 'data',
      attempted: `${base}/data/none.data.json`,
      message: `data 'none.data.json' not found (GET ${base}/data/none.data.json answered 404)`,
    });
    await expect(m.loadAssetUrl(m.page, 'logo.png')).rejects.toMatchObject({ kind: 'asset', attempted: `${base}/assets/logo.png`, reason: 'unreachable' });
  });
});

describe('data files', () => {
  it('caches a loaded value and reports a missing file as a data error', async () => {
    fake = installFakeHost({ files: { 'data/customers.data.json': '[{"id":1}]' } });
    const m = await startPage();
    expect(await m.loadDataFile(m.page, 'customers.data.json')).toEqual([{ id: 1 }]);
    await expect(m.loadDataFile(m.page, 'none.data.json')).rejects.toMatchObject({ name: 'ResourceLoadError', kind: 'data', message: "data 'none.data.json' not found" });
    await expect(m.loadDataFile(m.page, 'none.data.json')).rejects.toThrow('not found');
    // Misses are not cached: both attempts asked the host.
    expect(fake.commands().filter((c) => c === 'read_runtime_config_text')).toHaveLength(3);
  });
});

describe('assets', () => {
  it('answers the default URL at once and the object URL once loaded', async () => {
    fake = installFakeHost({ files: { 'assets/logo.png': [137, 80, 78, 71] } });
    stubImage('error'); // an image the page cannot decode still completes
    const m = await startPage();
    expect(m.resolveAssetUrl(m.page, '/logo.png')).toBe('/shop/assets/logo.png');
    expect(m.resolveAssetUrl(m.page, 'logo.png')).toBe('/shop/assets/logo.png');
    const url = await m.loadAssetUrl(m.page, 'logo.png');
    expect(url).toMatch(/^blob:/);
    expect(m.resolveAssetUrl(m.page, 'logo.png')).toBe(url);
  });

  it('reports a missing asset once per file until a reset', async () => {
    fake = installFakeHost();
    stubImage();
    const m = await startPage();
    const first = m.loadAssetUrl(m.page, 'gone.png');
    await expect(first).rejects.toMatchObject({ kind: 'asset', resource: 'gone.png', message: "asset 'gone.png' not found" });
    expect(m.loadAssetUrl(m.page, 'gone.png')).toBe(first);
    expect(fake.commands()).toEqual(['read_runtime_config_binary']);
    await m.resetAllCaches(m.page);
    await expect(m.loadAssetUrl(m.page, 'gone.png')).rejects.toThrow('not found');
    expect(fake.commands().filter((c) => c === 'read_runtime_config_binary')).toHaveLength(2);
  });
});
