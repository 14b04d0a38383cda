import { afterEach, describe, expect, it } from 'vitest';
import { bundledScreenEntry, screenEntryFile } from './bundled-config';
import { augmentOriginConfig, configCandidateUrls, configIdOfRaw, originBaseUrl } from './origin-config';

declare const happyDOM: { setURL(url: string): void };

describe('originBaseUrl', () => {
  it.each([
    ['http://127.0.0.1:4000/shop/config/app.config.json', 'http://127.0.0.1:4000/shop'],
    ['http://127.0.0.1:4000/shop/App.Config.JSON?v=2#x', 'http://127.0.0.1:4000/shop'],
    ['http://127.0.0.1:4000/shop/CONFIG/app.config.json', 'http://127.0.0.1:4000/shop'],
    ['http://127.0.0.1:4000/shop/', 'http://127.0.0.1:4000/shop'],
    ['http://127.0.0.1:4000/app.config.json', 'http://127.0.0.1:4000'],
    ['http://127.0.0.1:4000/shop/other.json', 'http://127.0.0.1:4000/shop/other.json'],
    ['not a url', ''],
  ])('%s', (url, base) => {
    expect(originBaseUrl(url)).toBe(base);
  });
});

describe('configIdOfRaw', () => {
  it.each([
    [{ _meta: { configurationId: 'Meta_Id' }, projectId: 'p' }, 'meta-id'],
    [{ _meta: { configurationId: '-bad' }, projectId: 'Proj' }, 'proj'],
    [{ app: { configurationId: 'cfg', id: 'x' } }, 'cfg'],
    [{ app: { id: 'com.example.crm' } }, 'crm'],
    [{ app: { id: 'com.example.' , name: 'N' } }, 'example'],
    [{ app: { id: 'plain', name: 'N' } }, 'plain'],
    [{ appName: 'Shop', app: { name: 'Other' } }, 'shop'],
    [{ app: { name: 'My App' } }, ''],
    [{ projectId: 7, app: { name: 'named' } }, 'named'],
  ])('%j', (raw, id) => {
    expect(configIdOfRaw(raw)).toBe(id);
  });
});

describe('augmentOriginConfig', () => {
  it('fills the ids and base URL without touching the raw record', () => {
    const raw = Object.freeze({ app: {}, webserver: Object.freeze({ other: 1 }), _meta: Object.freeze({ configurationId: 'old' }) });
    expect(augmentOriginConfig(raw, 'shop', 'http://h/shop')).toEqual({
      app: {},
      projectId: 'shop',
      webserver: { other: 1, baseUrl: 'http://h/shop' },
      _meta: { configurationId: 'shop', projectId: 'shop' },
    });
  });

  it('keeps non-empty values the file names, except the configuration id', () => {
    const raw = { projectId: 'p', webserver: { baseUrl: 'https://files.test' }, _meta: { projectId: 'mp', configurationId: 'x' } };
    expect(augmentOriginConfig(raw, 'shop', 'http://h/shop')).toEqual({
      projectId: 'p',
      webserver: { baseUrl: 'https://files.test' },
      _meta: { projectId: 'mp', configurationId: 'shop' },
    });
    expect(augmentOriginConfig({ projectId: '', webserver: ['x'], _meta: null }, 'a', 'b')).toEqual({
      projectId: 'a',
      webserver: { baseUrl: 'b' },
      _meta: { projectId: 'a', configurationId: 'a' },
    });
  });
});

describe('configCandidateUrls', () => {
  afterEach(() => happyDOM.setURL('http://localhost:3000/'));

  it.each([
    // A page at /shop/ gives two candidates, not four.
    ['http://127.0.0.1:4000/shop/', [
      'http://127.0.0.1:4000/shop/app.config.json',
      'http://127.0.0.1:4000/shop/config/app.config.json',
    ]],
    ['http://127.0.0.1:4000/shop/index.html', [
      'http://127.0.0.1:4000/shop/app.config.json',
      'http://127.0.0.1:4000/shop/config/app.config.json',
    ]],
    ['http://127.0.0.1:4000/shop/screens/orders', [
      'http://127.0.0.1:4000/shop/app.config.json',
      'http://127.0.0.1:4000/shop/config/app.config.json',
      'http://127.0.0.1:4000/shop/screens/app.config.json',
      'http://127.0.0.1:4000/shop/screens/config/app.config.json',
    ]],
    ['http://127.0.0.1:4000/index.html?config=crm', [
      'http://127.0.0.1:4000/app.config.json',
      'http://127.0.0.1:4000/config/app.config.json',
    ]],
  ])('%s', (page, urls) => {
    happyDOM.setURL(page);
    expect(configCandidateUrls()).toEqual(urls);
  });
});

describe('build-time screen entries', () => {
  it.each([
    ['a.screen.json.screen.json', { _filename: 'a.screen.json.screen.json', id: 'a.screen.json', _isLazyLoaded: true }],
    [{ path: 'p.screen.json', id: 7 }, { path: 'p.screen.json', _filename: 'p.screen.json', id: 'p', _isLazyLoaded: true }],
    [{ _filename: 'f.json', id: 'keep' }, { _filename: 'f.json', id: 'keep', _isLazyLoaded: true }],
  ])('%j', (entry, expected) => {
    expect(bundledScreenEntry(entry)).toEqual(expected);
  });

  it('refuses entries without a file name', () => {
    for (const entry of [{ id: 'inline' }, 5, null]) {
      expect(() => screenEntryFile(entry)).toThrow(
        'Bundled application screen entry must be a filename string or an object with a file/path property.',
      );
    }
  });
});
