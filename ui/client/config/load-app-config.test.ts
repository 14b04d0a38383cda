import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../test/fake-host';
import { createPageState } from '../page/page-state';
import * as store from '../resources/browser-store';
import * as loader from './load-app-config';

declare const happyDOM: { setURL(url: string): void };

const origin = 'http://127.0.0.1:4100';
const shopConfig = { app: { name: 'Shop' }, routes: [], screens: [] };

// A fresh page at url: a new page state, the same IndexedDB.
async function startPage(url: string) {
  happyDOM.setURL(url);
  const state = createPageState();
  return {
    state,
    readStoredResource: (key: string) => store.readStoredResource(state, key),
    writeStoredResource: (record: store.StoredResource) => store.writeStoredResource(state, record),
    loadAppConfig: () => loader.loadAppConfig(state),
  };
}

/** Fetch answered from a table by URL; records the URL and the cache mode of every request. */
function stubOrigin(files: Record<string, string>) {
  const requests: { url: string; cache: RequestCache | undefined }[] = [];
  vi.stubGlobal('fetch', async (input: RequestInfo | URL, init?: RequestInit) => {
    const url = new URL(String(input), window.location.href).href;
    requests.push({ url, cache: init?.cache });
    const body = files[url.slice(origin.length)];
    return body === undefined ? new Response('not found', { status: 404 }) : new Response(body, { status: 200 });
  });
  return requests;
}

let host: FakeHost | null = null;
afterEach(() => {
  host?.uninstall();
  host = null;
  vi.unstubAllGlobals();
  localStorage.clear();
});

describe('loadAppConfig in the desktop host', () => {
  it('reads the active id, then the overlay configuration, and fetches nothing', async () => {
    host = installFakeHost({ activeConfigId: 'Shop', files: { 'app.config.json': JSON.stringify(shopConfig) } });
    const page = await startPage(`${origin}/index.html`);
    const requests = stubOrigin({});

    await expect(page.loadAppConfig()).resolves.toEqual(shopConfig);
    expect(host.commands()).toEqual(['read_active_config_id', 'read_runtime_config_text']);
    expect(host.calls.find((c) => c.command === 'read_runtime_config_text')?.args).toMatchObject({ relativePath: 'app.config.json', configId: 'shop' });
    expect(page.state.configId).toBe('shop');
    expect(page.state.hostConfigId).toBe('shop');
    expect(localStorage.getItem('dravelin:active-config')).toBe('shop');
    expect(requests).toEqual([]);
  });

  it.each([
    ['/index.html', ''],
    ['/index.html?config=CRM', 'crm'],
  ])('without an overlay at %s rejects naming the id chosen at page load', async (path, id) => {
    host = installFakeHost({ activeConfigId: null });
    const page = await startPage(origin + path);
    const requests = stubOrigin({});

    await expect(page.loadAppConfig()).rejects.toThrow(`Bundled application configuration not found for "${id}".`);
    expect(host.commands()).toEqual(['read_active_config_id', 'read_runtime_config_text']);
    expect(localStorage.getItem('dravelin:active-config')).toBeNull();
    expect(requests).toEqual([]);
  });
});

describe('loadAppConfig in a browser', () => {
  async function waitForRecord(page: Awaited<ReturnType<typeof startPage>>, key: string) {
    await vi.waitFor(async () => expect(await page.readStoredResource(key)).not.toBeNull());
    return page.readStoredResource(key);
  }

  it('takes the first candidate with an app object, and keeps only its own records', async () => {
    const page = await startPage(`${origin}/shop/index.html`);
    await page.writeStoredResource({
      key: 'crm:app.config.json', configId: 'crm', relativePath: 'app.config.json', kind: 'text', text: '{}', sizeBytes: 2, cachedAt: '',
    });
    const requests = stubOrigin({
      '/shop/app.config.json': JSON.stringify({ routes: [], app: [] }),
      '/shop/config/app.config.json': JSON.stringify(shopConfig),
    });

    const config = await page.loadAppConfig();
    expect(requests).toEqual(
      ['/shop/app.config.json', '/shop/config/app.config.json'].map((p) => ({ url: origin + p, cache: 'no-store' })),
    );
    expect(config).toEqual({
      ...shopConfig,
      projectId: 'shop',
      webserver: { baseUrl: `${origin}/shop` },
      _meta: { projectId: 'shop', configurationId: 'shop' },
    });
    expect(page.state.configId).toBe('shop');
    expect(page.state.hostConfigId).toBe('shop');
    expect(localStorage.getItem('dravelin:active-config')).toBe('shop');
    expect(JSON.parse((await waitForRecord(page, 'shop:app.config.json'))?.text ?? '')).toEqual(config);
    expect(await page.readStoredResource('crm:app.config.json')).toBeNull();
  });

  it('takes the id from the file and looks beside the page after the first segment', async () => {
    const page = await startPage(`${origin}/shop/pages/index.html`);
    const requests = stubOrigin({
      '/shop/pages/app.config.json': JSON.stringify({ ...shopConfig, app: { id: 'com.example.crm' }, _meta: { configurationId: 'not an id!' } }),
    });
    const config = (await page.loadAppConfig()) as Record<string, unknown>;
    expect(requests.map((r) => r.url.slice(origin.length))).toEqual([
      '/shop/app.config.json', '/shop/config/app.config.json', '/shop/pages/app.config.json',
    ]);
    expect(config._meta).toEqual({ configurationId: 'crm', projectId: 'crm' });
    expect(config.webserver).toEqual({ baseUrl: `${origin}/shop/pages` });
    expect(page.state.configId).toBe('crm');
    await waitForRecord(page, 'crm:app.config.json');
  });

  it('rejects with the not-found message when no candidate qualifies and no file is found', async () => {
    const page = await startPage(`${origin}/shop/`);
    stubOrigin({ '/shop/config/app.config.json': 'not json' });
    await expect(page.loadAppConfig()).rejects.toThrow('Bundled application configuration not found for "shop".');
  });
});
