import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../test/fake-host';
import { stubFetch } from '../../test/fake-fetch';
import * as registry from '../cache/registry';
import { createPageState } from '../page/page-state';
import * as store from './browser-store';
import * as loaders from './loaders';
import * as remote from './remote';
import { classifyResourceFile, mimeTypeOfPath, resourceKindOfPath, resourceKinds } from './kinds';

// A fresh page: a new page state over the same (persistent) IndexedDB.
async function startPage(configId = 'shop') {
  const page = createPageState();
  page.activateConfig(configId);
  return { page, ...loaders, ...remote, ...store, ...registry };
}

let fake: FakeHost | null = null;
beforeEach(async () => {
  const m = await startPage();
  await m.clearBrowserResourceCache(m.page);
});
afterEach(() => {
  fake?.uninstall();
  fake = null;
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('resource kinds', () => {
  it('lists ten kinds with memory first', () => {
    expect(resourceKinds.map((k) => k.id)).toEqual([
      'screen', 'data', 'asset', 'lucide', 'runtime-json', 'runtime-text', 'runtime-binary', 'render-tree', 'route', 'dependency-preload',
    ]);
    expect(resourceKinds.every((k) => k.sourceOrder[0] === 'memory')).toBe(true);
  });

  it.each([
    ['lucide:House', 'lucide'],
    [' A.SCREEN.JSON ', 'screen'],
    ['x.data.json', 'data'],
    ['x-data.json', 'data'],
    ['logo.SVG', 'asset'],
    ['photo.jpeg', 'asset'],
    ['server.config.json', 'runtime-json'],
    ['notes.md', 'runtime-text'],
    ['font.woff2', 'runtime-binary'],
    ['noextension', 'runtime-binary'],
  ])('file %j is %j', (reference, kind) => {
    expect(classifyResourceFile(reference)).toBe(kind);
  });

  it.each([
    ['/screens/a.json', 'screen'],
    ['\\data\\x.json', 'data'],
    ['assets/readme.txt', 'asset'],
    ['config/a.screen.json', 'screen'],
    ['app.config.json', 'runtime-json'],
  ])('path %j is %j', (path, kind) => {
    expect(resourceKindOfPath(path)).toBe(kind);
  });

  it.each([
    ['assets/logo.svg', 'image/svg+xml'],
    ['a.PNG', 'image/png'],
    ['a.unknown', ''],
  ])('%j has MIME type %j', (path, type) => {
    expect(mimeTypeOfPath(path)).toBe(type);
  });
});

describe('desktop mode', () => {
  it('answers from the host, then from memory without logging or fetching', async () => {
    fake = installFakeHost({ files: { 'data/a.data.json': '{"rows":[1]}' } });
    const net = stubFetch();
    const m = await startPage();
    expect(await m.loadRuntimeJson(m.page, { relativePath: '/data/a.data.json', resourceType: 'data' })).toEqual({ rows: [1] });
    const callsAfterFirst = fake.calls.length;
    expect(await m.loadRuntimeJson(m.page, { relativePath: 'data/a.data.json' })).toEqual({ rows: [1] });
    expect(fake.calls.length).toBe(callsAfterFirst);
    expect(fake.commands()).toEqual(['read_runtime_config_text']);
    expect(fake.calls[1]!.args).toEqual({ configId: 'shop', relativePath: 'data/a.data.json' });
    expect(fake.logEntries().map((e) => [e.event, e.actionId])).toEqual([
      ['ActionStarted', 'sys:load'],
      ['ActionCompleted', 'sys:load'],
    ]);
    expect(JSON.parse(fake.logEntries()[0]!.paramsJson as string)).toEqual({
      resourceType: 'data', dataKind: 'json', relativePath: 'data/a.data.json', cacheStatus: 'memory-miss',
    });
    expect(JSON.parse(fake.logEntries()[1]!.resultJson as string)).toEqual({ status: 'loaded', source: 'app-data', sizeBytes: 12 });
    expect(net.requests).toEqual([]);
  });

  it('never fetches a file the host does not have; a failing producer fails the load', async () => {
    fake = installFakeHost({ failures: { read_runtime_config_text: 'disk error' } });
    const net = stubFetch();
    const m = await startPage();
    expect(await m.loadRuntimeJson(m.page, { relativePath: 'data/none.data.json', bundled: () => null })).toBeNull();
    expect(await m.loadRuntimeText(m.page, { relativePath: 'notes.md' })).toBeNull();
    await expect(m.loadRuntimeJson(m.page, { relativePath: 'screens/x.screen.json', bundled: () => { throw new Error('no screen'); } })).rejects.toThrow('no screen');
    expect(net.requests).toEqual([]);
    expect(fake.logEntries().at(-1)).toMatchObject({ level: 'Error', event: 'ActionFailed', resultJson: '{"status":1,"message":"no screen"}' });
  });

  it('sends exactly one clear command on the persistent reset', async () => {
    fake = installFakeHost();
    const m = await startPage();
    await m.resetAllCaches(m.page);
    expect(fake.commands()).toEqual(['clear_runtime_config_cache']);
    expect(fake.calls[0]!.args).toEqual({ configId: 'shop' });
    fake.uninstall();
    fake = installFakeHost({ failures: { clear_runtime_config_cache: 'busy' } });
    const again = await startPage();
    expect(await again.clearPersistentCache(again.page)).toBe(false);
  });

  it('makes one object URL per file, of the bytes the host holds', async () => {
    fake = installFakeHost({ files: { 'assets/logo.svg': '<svg/>' } });
    const created: Blob[] = [];
    const realCreate = URL.createObjectURL.bind(URL);
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => (created.push(blob as Blob), realCreate(blob as Blob)));
    const revoke = vi.spyOn(URL, 'revokeObjectURL');
    const m = await startPage();
    const url = await m.loadRuntimeBinary(m.page, { relativePath: 'assets/logo.svg' });
    expect(url).toMatch(/^blob:/);
    expect(await m.loadRuntimeBinary(m.page, { relativePath: 'assets/logo.svg' })).toBe(url);
    expect(m.loadedBinaryUrl(m.page, 'assets/logo.svg')).toBe(url);
    expect(created).toHaveLength(1);
    expect(created[0]!.type).toBe('image/svg+xml');
    expect(await created[0]!.text()).toBe('<svg/>');
    m.resetRuntimeMemoryCache(m.page);
    expect(revoke).toHaveBeenCalledWith(url);
    const again = await m.loadRuntimeBinary(m.page, { relativePath: 'assets/logo.svg', mimeType: 'text/plain' });
    expect(again).not.toBe(url);
    expect(created[1]!.type).toBe('text/plain');
  });

  it('remembers a missing binary file until the memory reset', async () => {
    fake = installFakeHost();
    const m = await startPage();
    expect(await m.loadRuntimeBinary(m.page, { relativePath: 'assets/none.png' })).toBe('');
    const entries = fake.logEntries().length;
    expect(await m.loadRuntimeBinary(m.page, { relativePath: 'assets/none.png' })).toBe('');
    expect(fake.logEntries().length).toBe(entries);
    m.resetRuntimeMemoryCache(m.page);
    await m.loadRuntimeBinary(m.page, { relativePath: 'assets/none.png' });
    expect(fake.logEntries().length).toBe(entries * 2);
  });

  it('keys memory by configuration id', async () => {
    fake = installFakeHost({ files: { 'a.json': '1' } });
    const m = await startPage('shop');
    expect(await m.loadRuntimeJson(m.page, { relativePath: 'a.json' })).toBe(1);
    m.page.activateConfig('crm');
    fake.files.set('a.json', '2');
    expect(await m.loadRuntimeJson(m.page, { relativePath: 'a.json' })).toBe(2);
  });
});

describe('browser mode', () => {
  const origin = window.location.origin;

  it('remembers why the web server did not give a file, and forgets it once it does', async () => {
    const url = `${origin}/shop/screens/a.screen.json`;
    const net = stubFetch({ [url]: new TypeError('Failed to fetch') });
    const m = await startPage();
    expect(await m.loadRuntimeJson(m.page, { relativePath: 'screens/a.screen.json', resourceType: 'screen' })).toBeNull();
    expect(m.remoteFailure(m.page, 'screens/a.screen.json')).toEqual({ url, status: null, statusText: '', error: 'Failed to fetch' });
    net.files.delete(url);
    await m.loadRuntimeJson(m.page, { relativePath: 'screens/a.screen.json', resourceType: 'screen' });
    expect(m.remoteFailure(m.page, 'screens/a.screen.json')).toMatchObject({ url, status: 404 });
    net.files.set(url, '{"id":"a"}');
    expect(await m.loadRuntimeJson(m.page, { relativePath: 'screens/a.screen.json', resourceType: 'screen' })).toEqual({ id: 'a' });
    expect(m.remoteFailure(m.page, 'screens/a.screen.json')).toBeUndefined();
  });

  it('keeps a remote file in the browser store for the next start', async () => {
    const net = stubFetch({ [`${origin}/shop/data/a.data.json`]: '{"n":1}', [`${origin}/shop/notes.txt`]: '' });
    let m = await startPage();
    expect(await m.loadRuntimeJson(m.page, { relativePath: 'data/a.data.json' })).toEqual({ n: 1 });
    expect(await m.loadRuntimeText(m.page, { relativePath: 'notes.txt' })).toBe('');
    expect(net.requests).toEqual([`${origin}/shop/data/a.data.json`, `${origin}/shop/notes.txt`]);
    const record = await m.readStoredResource(m.page, 'shop:data/a.data.json');
    expect(record).toMatchObject({ key: 'shop:data/a.data.json', configId: 'shop', relativePath: 'data/a.data.json', kind: 'text', text: '{"n":1}', sizeBytes: 7 });
    expect(m.browserStoreStats(m.page)).toEqual({ backend: 'dexie-indexeddb', count: 2 });

    net.requests.length = 0;
    m = await startPage();
    expect(await m.loadRuntimeJson(m.page, { relativePath: 'data/a.data.json' })).toEqual({ n: 1 });
    expect(net.requests).toEqual([]);
  });

  it('fetches a corrupt stored file again and replaces it', async () => {
    const net = stubFetch({ [`${origin}/shop/b.json`]: '{"good":true}' });
    let m = await startPage();
    await m.writeStoredResource(m.page, {
      key: 'shop:b.json', configId: 'shop', relativePath: 'b.json', kind: 'text', text: '{broken', sizeBytes: 7, cachedAt: '',
    });
    expect(await m.loadRuntimeJson(m.page, { relativePath: 'b.json' })).toEqual({ good: true });
    expect(net.requests).toEqual([`${origin}/shop/b.json`]);
    expect((await m.readStoredResource(m.page, 'shop:b.json'))?.text).toBe('{"good":true}');
    m = await startPage();
    expect(await m.loadRuntimeJson(m.page, { relativePath: 'b.json' })).toEqual({ good: true });
    expect(net.requests).toHaveLength(1);
  });

  it('stores fetched bytes and serves them as object URLs on the next start', async () => {
    const net = stubFetch({ [`${origin}/shop/assets/p.png`]: new Uint8Array([137, 80, 78, 71]) });
    let m = await startPage();
    expect(await m.loadRuntimeBinary(m.page, { relativePath: 'assets/p.png' })).toMatch(/^blob:/);
    m = await startPage();
    expect(await m.loadRuntimeBinary(m.page, { relativePath: 'assets/p.png' })).toMatch(/^blob:/);
    expect(net.requests).toHaveLength(1);
    expect(Array.from((await m.readStoredResource(m.page, 'shop:assets/p.png'))!.bytes!)).toEqual([137, 80, 78, 71]);
  });

  it('uses a fallback URL for text and stores what it got; a 404 there is missing', async () => {
    const net = stubFetch({ 'http://127.0.0.1:9/icons/house.svg': '<svg/>' });
    const m = await startPage();
    expect(await m.loadRuntimeText(m.page, { relativePath: 'assets/house.svg', resourceType: 'icon', fallbackUrl: 'http://127.0.0.1:9/icons/house.svg' })).toBe('<svg/>');
    expect((await m.readStoredResource(m.page, 'shop:assets/house.svg'))?.text).toBe('<svg/>');
    expect(await m.loadRuntimeText(m.page, { relativePath: 'assets/gone.svg', resourceType: 'icon', fallbackUrl: 'http://127.0.0.1:9/icons/gone.svg' })).toBeNull();
    expect(net.requests.at(-1)).toBe('http://127.0.0.1:9/icons/gone.svg');
  });

  it('takes the base URL from the server configuration, else the app configuration, else the id', async () => {
    let net = stubFetch();
    let m = await startPage();
    await m.writeStoredResource(m.page, { key: 'shop:server.config.json', configId: 'shop', relativePath: 'server.config.json', kind: 'text', text: '{"url":"http://127.0.0.1:9/files/"}', sizeBytes: 0, cachedAt: '' });
    await m.loadRuntimeJson(m.page, { relativePath: 'x.json' });
    expect(net.requests).toEqual(['http://127.0.0.1:9/files/x.json']);

    await m.clearBrowserResourceCache(m.page);
    m = await startPage();
    net = stubFetch();
    // An object where a URL belongs is no URL: the next candidate counts.
    m.primeRuntimeJson(m.page, 'app.config.json', { webserver: { baseUrl: { prod: 'x' } }, server: { url: 'http://127.0.0.1:9/srv' } });
    await m.loadRuntimeJson(m.page, { relativePath: 'x.json' });
    m.primeRuntimeJson(m.page, 'app.config.json', { webserver: { baseUrl: { prod: 'x' } } });
    await m.loadRuntimeJson(m.page, { relativePath: 'y.json' });
    expect(net.requests).toEqual(['http://127.0.0.1:9/srv/x.json', `${origin}/shop/y.json`]);
  });

  it('turns the remote source off while server.config.json is not JSON', async () => {
    const net = stubFetch();
    const m = await startPage();
    await m.writeStoredResource(m.page, { key: 'shop:server.config.json', configId: 'shop', relativePath: 'server.config.json', kind: 'text', text: 'not json', sizeBytes: 8, cachedAt: '' });
    expect(await m.loadRuntimeJson(m.page, { relativePath: 'x.json' })).toBeNull();
    expect(await m.runtimeServerConfig(m.page)).toBeNull();
    await m.clearBrowserResourceCache(m.page);
    expect(await m.loadRuntimeJson(m.page, { relativePath: 'x.json' })).toBeNull();
    expect(net.requests).toEqual([]);
    m.resetRuntimeMemoryCache(m.page);
    await m.loadRuntimeJson(m.page, { relativePath: 'x.json' });
    expect(net.requests).toEqual([`${origin}/shop/x.json`]);
  });

  it('fails a text load whose fetched copy cannot be stored', async () => {
    stubFetch({ [`${origin}/shop/notes.txt`]: 'hello' });
    const m = await startPage();
    vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementation(() => {
      throw new DOMException('quota', 'QuotaExceededError');
    });
    await expect(m.loadRuntimeText(m.page, { relativePath: 'notes.txt' })).rejects.toThrow();
    // JSON goes on to the next source instead.
    stubFetch({ [`${origin}/shop/a.json`]: '{}' });
    expect(await m.loadRuntimeJson(m.page, { relativePath: 'a.json', bundled: () => ({ from: 'build' }) })).toEqual({ from: 'build' });
  });

  it('answers nothing without IndexedDB', async () => {
    vi.stubGlobal('indexedDB', undefined);
    const net = stubFetch({ [`${origin}/shop/a.json`]: '{"a":1}' });
    const m = await startPage();
    expect(await m.loadRuntimeJson(m.page, { relativePath: 'a.json' })).toEqual({ a: 1 });
    expect(await m.readStoredResource(m.page, 'shop:a.json')).toBeNull();
    expect(net.requests).toHaveLength(1);
  });
});
