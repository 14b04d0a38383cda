import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { createPageState } from '../client/page/page-state';
import { installFakeHost, type FakeHost } from '../test/fake-host';
import AppRoot from './AppRoot.svelte';

declare const happyDOM: { setURL(url: string): void };

let host: FakeHost | null = null;
let app: Record<string, unknown> | null = null;

async function mountRoot(overlay?: unknown, files: Record<string, string> = {}) {
  happyDOM.setURL('http://127.0.0.1:4100/index.html');
  document.title = 'Zelk';
  document.body.innerHTML = '<div id="app"></div>';
  host = installFakeHost({
    activeConfigId: overlay === undefined ? null : 'shop',
    files: overlay === undefined ? files : { ...files, 'app.config.json': JSON.stringify(overlay) },
  });
  const page = createPageState();
  app = mount(AppRoot, { target: document.getElementById('app')!, props: { page } });
  flushSync();
}

const description = () => document.head.querySelector('meta[name="description"]')?.getAttribute('content') ?? null;

afterEach(() => {
  if (app) void unmount(app);
  app = null;
  host?.uninstall();
  host = null;
  vi.restoreAllMocks();
  localStorage.clear();
});

describe('AppRoot', () => {
  it('shows the empty surface while loading, then the configured application, loading its route once', async () => {
    const routeLoads: unknown[] = [];
    const onPoint = (event: Event) => {
      const point = (event as CustomEvent).detail;
      if (point.actionId === 'screen:route' && point.phase === 'load-start') routeLoads.push(point.params);
    };
    window.addEventListener('orvex:debug-log', onPoint);
    onTestFinished(() => window.removeEventListener('orvex:debug-log', onPoint));
    await mountRoot({
      app: { name: 'Shop', description: 'Orders and customers' },
      routes: [{ path: '/', screenId: 'home' }],
      screens: ['home.screen.json', 'config-error.screen.json', 'resource-error.screen.json'],
    }, { 'screens/home.screen.json': JSON.stringify({ id: 'home', layout: { type: 'h1', child: 'Welcome to the shop' } }) });
    expect(document.title).toBe('Dravelin');
    expect(description()).toBe('Dravelin');
    expect(document.querySelector('#app > div')?.className).toBe('safe-shell app-shell app-shell-surface h-screen');

    // The first load of a run compiles the configuration path: allow for a busy machine.
    await vi.waitFor(() => expect(document.title).toBe('Shop'), { timeout: 10_000 });
    expect(description()).toBe('Orders and customers');
    await vi.waitFor(() => expect(document.querySelector('#app h1')?.textContent).toBe('Welcome to the shop'));
    await new Promise((settled) => setTimeout(settled, 50));
    expect(routeLoads).toEqual([{ path: '/', source: 'startup' }]);
  });

  it('shows the failure centred, titled as an error, without a description', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await mountRoot();
    await vi.waitFor(() => expect(document.title).toBe('Dravelin - Error'), { timeout: 10_000 });
    expect(description()).toBeNull();
    const surface = document.querySelector('#app > div');
    expect(surface?.className).toBe(
      'safe-shell app-shell app-shell-surface flex h-screen items-center justify-center text-sm text-[var(--app-danger)]',
    );
    expect(surface?.textContent?.trim()).toBe('Bundled application configuration not found for "".');
  });
});
