import { describe, expect, it } from 'vitest';
import { createPageState } from '../../client/page/page-state';
import type { AppConfig } from '../../client/base/app-config';
import { matchRoute, resolveRoute } from './match-route';

// A fresh page for each configuration: its own route matches.
let page = createPageState();
const config = (...paths: string[]) => {
  page = createPageState();
  return { routes: paths.map((path) => ({ path, screenId: path, chrome: 'shell', auth: 'required' })) } as unknown as AppConfig;
};

describe('matchRoute', () => {
  it.each([
    ['a pattern with a query', ['/items', '/items/:id'], '/items/42?tab=notes', '/items/:id', { id: '42', tab: 'notes', $query: { tab: 'notes' } }],
    ['exact before a pattern listed first', ['/items/:id', '/items/42'], '/items/42', '/items/42', { $query: {} }],
    ['exact after a pattern', ['/items/42', '/items/:id'], '/items/42', '/items/42', { $query: {} }],
    ['a percent-decoded segment', ['/items/:id'], '/items/a%20b', '/items/:id', { id: 'a b', $query: {} }],
    ['doubled and trailing slashes in the pattern pass', ['/items/:id'], '/items//42/', '/items/:id', { id: '42', $query: {} }],
    ['a query over a path param', ['/items/:id'], '/items/42?id=7&id=8', '/items/:id', { id: '8', $query: { id: '8' } }],
    ['an empty path as "/"', ['/'], '?x=1', '/', { x: '1', $query: { x: '1' } }],
  ])('%s', (_name, paths, path, route, params) => {
    const match = matchRoute(page, config(...paths), path);
    expect(match?.route.path).toBe(route);
    expect(match?.params).toEqual(params);
    expect(match?.route.params).toBe(match?.params);
  });

  it.each([
    ['a longer path', '/items/42/edit'],
    ['a shorter path', '/items'],
    ['a bad percent-escape', '/items/%E0%A4%A'],
    ['an exact path with a trailing slash', '/about/'],
  ])('does not match %s', (_name, path) => {
    expect(matchRoute(page, config('/items/:id', '/about'), path)).toBeNull();
  });

  it('merges route state, params and query under the path and query params', () => {
    page = createPageState();
    const routes = [{ path: '/o/:id', state: { a: 1, id: 's' }, params: { b: 2 }, query: { c: 3, b: 'q' } }];
    expect(matchRoute(page, { routes } as unknown as AppConfig, '/o/9?c=x')?.params).toEqual({ a: 1, id: '9', b: 'q', c: 'x', $query: { c: 'x' } });
  });

  it('keeps matches per configuration object and resolves a miss to the first route', () => {
    const shop = config('/home', '/items/:id');
    expect(matchRoute(page, shop, '/items/1')).toBe(matchRoute(page, shop, '/items/1'));
    expect(resolveRoute(page, shop, '/nowhere')?.path).toBe('/home');
    expect(resolveRoute(page, shop, '/items/%zz')?.path).toBe('/home');
    expect(resolveRoute(page, { routes: [] } as unknown as AppConfig, '/')).toBeNull();
  });
});
