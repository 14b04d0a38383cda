import { afterEach, describe, expect, it, vi } from 'vitest';
import { createPageState } from '../page/page-state';
import * as ids from './config-id';
import { expandRuntimeBase, normalizeConfigId, parseBundledConfigIds, pickInitialConfigId } from './config-id';

// The initial id is made with the page state, from the page's address and storage.
async function loadAt(url: string, stored?: string) {
  history.replaceState(null, '', url);
  localStorage.clear();
  if (stored !== undefined) localStorage.setItem('dravelin:active-config', stored);
  return { ...ids, page: createPageState() };
}

afterEach(() => {
  vi.unstubAllGlobals();
  history.replaceState(null, '', '/');
  localStorage.clear();
});

describe('normalizeConfigId', () => {
  it.each([
    ['  Sales_EU ', 'sales-eu'],
    ['Designer', '_designer'],
    ['DESIGNER', '_designer'],
    ['_designer', '_designer'],
    ['-abc', ''],
    ['a.b', ''],
    ['a b', ''],
    ['ä', ''],
    ['123', '123'],
    [123, '123'],
    [null, ''],
    [undefined, ''],
    ['_shop', ''],
  ])('%j gives %j', (input, expected) => {
    expect(normalizeConfigId(input)).toBe(expected);
  });
});

describe('initial id', () => {
  it.each([
    [{ search: '?config=shop&dravelinConfig=crm', pathname: '/x/', stored: 'old' }, 'crm'],
    [{ search: '?dravelinConfig=&config=shop', pathname: '/', stored: null }, 'shop'],
    [{ search: '', pathname: '/shop/screens', stored: 'old' }, 'shop'],
    [{ search: '', pathname: '//shop', stored: 'old' }, 'shop'],
    [{ search: '', pathname: '/', stored: 'old' }, 'old'],
    [{ search: '', pathname: '/', stored: null }, ''],
    [{ search: '', pathname: '/index.html', stored: 'old' }, 'index.html'],
  ])('%j picks %j', (sources, expected) => {
    expect(pickInitialConfigId(sources)).toBe(expected);
  });

  it('normalises what the page offers and stores nothing yet', async () => {
    expect((await loadAt('/Shop_EU/screens?x=1')).page.configId).toBe('shop-eu');
    expect((await loadAt('/index.html', 'crm')).page.configId).toBe('');
    expect((await loadAt('/', ' CRM ')).page.configId).toBe('crm');
    expect(localStorage.getItem('dravelin:active-config')).toBe(' CRM ');
  });

  it('starts with an empty id when local storage throws', async () => {
    vi.stubGlobal('localStorage', {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {
        throw new Error('denied');
      },
    });
    const m = { ...ids, page: createPageState() };
    expect(m.page.configId).toBe('');
    expect(m.page.activateConfig('Shop')).toBe('shop');
    expect(m.page.hostConfigId).toBe('');
  });
});

describe('activating an id', () => {
  it('makes the normalised id current and remembers it, also when empty', async () => {
    const m = await loadAt('/');
    expect(m.page.activateConfig(' CRM ')).toBe('crm');
    expect(m.page.configId).toBe('crm');
    expect(localStorage.getItem('dravelin:active-config')).toBe('crm');
    expect(m.page.activateConfig('')).toBe('');
    expect(localStorage.getItem('dravelin:active-config')).toBe('');
    expect(m.bundledConfigIds()).toEqual([]);
    expect(m.defaultConfigId()).toBe('');
    expect(m.isBundledConfigId('shop')).toBe(false);
    expect(m.hasBundledConfig('shop')).toBe(false);
  });
});

describe('runtime base URL', () => {
  it('uses the current id by default', async () => {
    const m = await loadAt('/shop/');
    expect(m.runtimeBaseUrl(m.page.configId)).toBe('/shop');
    expect(m.runtimeBaseUrl('Shop')).toBe('/shop');
    expect(m.runtimeBaseUrl('')).toBe('');
  });

  it.each([
    ['/{config}', 'shop', '/shop'],
    ['/{config}', '', ''],
    ['https://files.example/{config}/v1//', 'a', 'https://files.example/a/v1'],
    ['https://files.example/base/', 'Shop', 'https://files.example/base/shop'],
    ['https://files.example/base/', '', 'https://files.example/base'],
  ])('template %j with %j gives %j', (template, id, expected) => {
    expect(expandRuntimeBase(template, id)).toBe(expected);
  });
});

describe('build-time ids', () => {
  it.each([
    ['Shop, crm,,shop', ['/configs/x/app.config.json'], ['shop', 'crm']],
    ['', ['/configs/b/app.config.json', '/configs/A/app.config.json', '/configs/a.b/app.config.json'], ['a', 'b']],
    ['', [], []],
  ])('list %j and table %j give %j', (list, keys, expected) => {
    expect(parseBundledConfigIds(list, keys)).toEqual(expected);
  });
});
