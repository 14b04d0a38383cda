import { describe, expect, it, vi } from 'vitest';
import { createPageState } from '../page/page-state';
import * as preload from './dependency-preload';
import * as factories from './factories';
import * as registry from './registry';
import * as routes from './route-cache';

// A fresh page: its own registry and empty caches.
async function load() {
  const page = createPageState();
  return { ...registry, ...factories, ...routes, ...preload, page };
}

describe('cache registry', () => {
  it('resets the ten page caches in their fixed order whatever the load order', async () => {
    const m = await load();
    const order: string[] = [];
    // Owners that load later register in any order; the walk order stays fixed.
    for (const id of ['cache:render-tree', 'cache:screen', 'cache:lucide', 'cache:extra', 'cache:asset']) {
      m.registerCache(m.page, { id, reset: () => {} });
    }
    await import('../resources/loaders');
    await import('../files/data-files');
    for (const registration of m.registeredCaches(m.page)) {
      const reset = registration.reset;
      m.registerCache(m.page, { ...registration, reset: async (page) => (order.push(registration.id), reset(page)) });
    }
    await m.resetAllCaches(m.page);
    expect(order).toEqual([...m.cacheResetOrder, 'cache:extra']);
  });

  it('stops at the first failing reset', async () => {
    const m = await load();
    const done: string[] = [];
    m.registerCache(m.page, { id: 'cache:asset', reset: () => void done.push('asset') });
    m.registerCache(m.page, { id: 'cache:data', reset: () => Promise.reject('disk full') });
    m.registerCache(m.page, { id: 'cache:lucide', reset: () => void done.push('lucide') });
    await expect(m.resetAllCaches(m.page)).rejects.toBe('disk full');
    expect(done).toEqual(['asset']);
  });

  it('keeps one entry at the first position for an id registered twice', async () => {
    const m = await load();
    const first = vi.fn();
    const later = vi.fn();
    m.registerCache(m.page, { id: 'cache:one', reset: first });
    m.registerCache(m.page, { id: 'cache:two', reset: () => {} });
    m.registerCache(m.page, { id: 'cache:one', reset: later });
    expect(m.registeredCaches(m.page).map((r) => r.id).filter((id) => id.startsWith('cache:t') || id === 'cache:one')).toEqual(['cache:one', 'cache:two']);
    await m.resetAllCaches(m.page);
    expect(first).not.toHaveBeenCalled();
    expect(later).toHaveBeenCalledTimes(1);
  });
});

describe('cache shapes', () => {
  it('a map cache reports and clears its entries', async () => {
    const m = await load();
    const cache = m.createMapCache<string, number>('cache:test');
    cache.set(m.page, 'b', 2);
    cache.set(m.page, 'a', 1);
    expect(m.registeredCaches(m.page).find((r) => r.id === 'cache:test')!.stats!(m.page)).toEqual({ count: 2, keys: ['b', 'a'] });
    await m.resetAllCaches(m.page);
    expect(cache.has(m.page, 'a')).toBe(false);
  });

  it('route matches belong to one configuration object', async () => {
    const m = await load();
    const config = { routes: [] };
    m.cacheRouteMatch(m.page, config, '/a', { path: '/a' });
    expect(m.getCachedRouteMatch(m.page, config, '/a')).toEqual({ path: '/a' });
    expect(m.getCachedRouteMatch(m.page, { routes: [] }, '/a')).toBeNull();
    expect(m.getCachedRouteMatch(m.page, config, '/b')).toBeNull();
    const screen = {};
    m.markDependencyPreloadStarted(m.page, screen);
    expect(m.isDependencyPreloadStarted(m.page, screen)).toBe(true);
    expect(m.isDependencyPreloadStarted(m.page, {})).toBe(false);
    await m.resetAllCaches(m.page);
    expect(m.getCachedRouteMatch(m.page, config, '/a')).toBeNull();
    expect(m.isDependencyPreloadStarted(m.page, screen)).toBe(false);
  });
});
