import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { stubFetch } from '../../test/fake-fetch';
import { installFakeHost } from '../../test/fake-host';
import { cacheRouteMatch, getCachedRouteMatch } from '../cache/route-cache';
import { createPageState, type PageState } from '../page/page-state';
import { readAppDataText } from '../resources/app-data';
import { clearBrowserResourceCache } from '../resources/resets';
import * as polling from './version-polling';

const origin = window.location.origin;
const at = (path: string) => `${origin}/shop/${path}`;
const manifest = (digest: string, paths: string[]) => JSON.stringify({ schema: 's', digest, files: [...paths.map((path) => ({ path: `/${path}`, kind: 'screen' })), 'junk', { path: 3 }] });

// The page of the test: made fresh for each, and again where a test installs a host.
let page: PageState;
beforeEach(async () => {
  page = createPageState();
  page.activateConfig('shop');
  await clearBrowserResourceCache(page);
});
afterEach(() => {
  polling.stopVersionPolling(page);
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

function listenForUpdates() {
  const details: unknown[] = [];
  const listener = (event: Event) => details.push((event as CustomEvent).detail);
  window.addEventListener('dravelin:runtime-resources-updated', listener);
  return { details, stop: () => window.removeEventListener('dravelin:runtime-resources-updated', listener) };
}

describe('checkRuntimeVersion', () => {
  it('is off in this build', () => {
    expect(polling.isVersionPollingEnabled()).toBe(false);
  });

  it('installs the listed files, empties the caches and announces a new digest once', async () => {
    stubFetch({ [at('_runtime/version.json')]: manifest('d1', ['screens/a.screen.json', 'data/b.data.json']), [at('screens/a.screen.json')]: '{"id":"a"}', [at('data/b.data.json')]: '[]' });
    const config = {};
    cacheRouteMatch(page, config, '/', { hit: true });
    const updates = listenForUpdates();
    expect(await polling.checkRuntimeVersion(page, { reason: 'manual' })).toBe(true);
    expect(await readAppDataText(page, 'screens/a.screen.json')).toBe('{"id":"a"}');
    expect(await readAppDataText(page, '_runtime/version.json')).toContain('"d1"');
    expect(getCachedRouteMatch(page, config, '/')).toBeNull();
    expect(updates.details).toEqual([{ configId: 'shop', reason: 'manual', digest: 'd1', fileCount: 2 }]);
    // The same digest again (forced past the spacing): nothing installed.
    expect(await polling.checkRuntimeVersion(page, { force: true })).toBe(false);
    updates.stop();
  });

  it('keeps the files written before one that cannot be fetched, and sends nothing', async () => {
    stubFetch({ [at('_runtime/version.json')]: manifest('d2', ['a.txt', 'b.txt', 'c.txt']), [at('a.txt')]: 'A', [at('b.txt')]: 'B' });
    const updates = listenForUpdates();
    expect(await polling.checkRuntimeVersion(page)).toBe(false);
    expect([await readAppDataText(page, 'a.txt'), await readAppDataText(page, 'b.txt'), await readAppDataText(page, '_runtime/version.json')]).toEqual(['A', 'B', null]);
    expect(updates.details).toEqual([]);
    updates.stop();
  });

  it('empties the caches without an event when told not to notify, and always installs an empty digest', async () => {
    stubFetch({ [at('_runtime/version.json')]: manifest('', ['a.txt']), [at('a.txt')]: 'A' });
    const updates = listenForUpdates();
    expect(await polling.checkRuntimeVersion(page, { notify: false })).toBe(true);
    expect(await polling.checkRuntimeVersion(page, { notify: false, force: true })).toBe(true);
    expect(updates.details).toEqual([]);
    updates.stop();
  });

  it('spaces unforced checks 5 s apart from the first one, and shares a check in flight', async () => {
    const net = stubFetch();
    const [a, b] = [polling.checkRuntimeVersion(page), polling.checkRuntimeVersion(page, { force: true })];
    expect(await a).toBe(false);
    expect(await b).toBe(false);
    expect(await polling.checkRuntimeVersion(page)).toBe(false);
    expect(net.requests).toEqual([at('_runtime/version.json')]);
  });

  it('answers false in the host without fetching the manifest', async () => {
    const host = installFakeHost({ activeConfigId: 'crm' });
    page = createPageState();
    const net = stubFetch();
    expect(await polling.checkRuntimeVersion(page, { force: true })).toBe(false);
    expect(net.requests).toEqual([]);
    expect(host.commands()).toContain('read_active_config_id');
    host.uninstall();
  });
});

describe('startVersionPolling', () => {
  it('polls at least every 5 s and checks on focus; the stop function ends it', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'Date'] });
    const net = stubFetch();
    const stop = polling.startVersionPolling(page, 1000);
    await vi.advanceTimersByTimeAsync(4999);
    expect(net.requests).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    await vi.waitFor(() => expect(net.requests).toHaveLength(1));
    window.dispatchEvent(new Event('online'));
    await vi.waitFor(() => expect(net.requests).toHaveLength(2));
    stop();
    await vi.advanceTimersByTimeAsync(20000);
    window.dispatchEvent(new Event('online'));
    expect(net.requests).toHaveLength(2);
  });
});
