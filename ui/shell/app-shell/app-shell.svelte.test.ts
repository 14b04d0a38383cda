import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../test/fake-host';
import { normalizeAppConfig } from '../../client/config/normalize';
import { createPageState } from '../../client/page/page-state';
import { pageContexts } from '../page-contexts';
import AppShell from './AppShell.svelte';
import { startPath } from './start-path';
import { fullscreenStyle } from './fullscreen-style';


declare const happyDOM: { setURL(url: string): void };

// Two families whose code a test holds back: each is imported once per file.
const held = vi.hoisted(() => {
  const gate = () => {
    let open: () => void = () => {};
    const opened = new Promise<void>((resolve) => (open = resolve));
    return { asked: false, opened, open };
  };
  return { table: gate(), textarea: gate(), inputGroup: gate() };
});
vi.mock('../../pack/input-group', async (original) => {
  held.inputGroup.asked = true;
  await held.inputGroup.opened;
  return original();
});
vi.mock('../../pack/textarea', async (original) => {
  held.textarea.asked = true;
  await held.textarea.opened;
  return original();
});
vi.mock('../../pack/table', async (original) => {
  held.table.asked = true;
  await held.table.opened;
  return original();
});

let host: FakeHost;
let app: Record<string, unknown> | null = null;

const screenFile = (id: string, text: string) => JSON.stringify({ id, layout: { type: 'h1', child: text } });
const baseConfig = (extra: object = {}) => ({
  app: { name: 'shop' },
  auth: { unauthenticatedRoute: '/login' },
  routes: [
    { path: '/login', screenId: 'login', auth: 'public' },
    { path: '/home', screenId: 'home' },
    { path: '/orders/:id', screenId: 'order' },
    { path: '/broken', screenId: 'broken' },
  ],
  screens: ['login.screen.json', 'home.screen.json', 'order.screen.json', 'broken.screen.json', 'resource-error.screen.json'],
  ...extra,
});
const files = {
  'screens/login.screen.json': screenFile('login', 'Sign in'),
  'screens/home.screen.json': screenFile('home', 'Home'),
  'screens/order.screen.json': JSON.stringify({ id: 'order', layout: { type: 'h1', child: 'Order {{shell.routeParams.id}}' } }),
  'screens/resource-error.screen.json': JSON.stringify({ id: 'resource-error', layout: { type: 'p', child: 'Missing: {{resource}}' } }),
};

function start(url: string, raw = baseConfig(), extraFiles: Record<string, string> = {}) {
  happyDOM.setURL(url);
  host = installFakeHost({ files: { ...files, ...extraFiles } });
  const page = createPageState();
  const config = normalizeAppConfig(raw);
  document.body.innerHTML = '<div id="app"></div>';
  app = mount(AppShell, { target: document.getElementById('app')!, props: { config }, context: pageContexts(page) });
  flushSync();
  return config;
}

const heading = () => document.querySelector('#app h1, #app p')?.textContent ?? '';
const screenReads = () => host.calls.filter((c) => c.command === 'read_runtime_config_text' && String(c.args?.relativePath).startsWith('screens/')).length;

afterEach(() => {
  if (app) void unmount(app);
  app = null;
  host?.uninstall();
  vi.restoreAllMocks();
});

describe('start path', () => {
  it.each([
    ['/home?x=1', '/login'],
    ['/login?tab=a', '/login?tab=a'],
    ['/index.html', '/login'],
    ['/orders/%E0%A4%A', '/login'],
  ])('a page opened at %s starts at %s', (location, expected) => {
    expect(startPath(createPageState(), normalizeAppConfig(baseConfig()), location)).toBe(expected);
  });
});

describe('AppShell', () => {
  it('replaces a gated first address without a new history entry and shows the route screen', async () => {
    const length = history.length;
    start('http://127.0.0.1:4100/home?x=1');
    expect(location.pathname + location.search).toBe('/login');
    expect(history.length).toBe(length);
    await vi.waitFor(() => expect(heading()).toBe('Sign in'));
  });

  it('navigates with route params; to the current path it loads nothing and pushes nothing', async () => {
    start('http://127.0.0.1:4100/login');
    await vi.waitFor(() => expect(heading()).toBe('Sign in'));
    window.history.pushState({}, '', '/orders/42?tab=notes');
    window.dispatchEvent(new PopStateEvent('popstate'));
    await vi.waitFor(() => expect(heading()).toBe('Order 42'));
    const reads = screenReads();
    const length = history.length;
    window.dispatchEvent(new PopStateEvent('popstate'));
    flushSync();
    expect(heading()).toBe('Order 42');
    expect([screenReads(), history.length]).toEqual([reads, length]);
  });

  it('shows the resource error screen for a missing lazy screen until the next navigation', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    start('http://127.0.0.1:4100/login');
    await vi.waitFor(() => expect(heading()).toBe('Sign in'));
    window.history.pushState({}, '', '/broken');
    window.dispatchEvent(new PopStateEvent('popstate'));
    await vi.waitFor(() => expect(heading()).toBe('Missing: broken.screen'));
    const sysErrors = host.logEntries().filter((e) => e.actionId === 'sys:error').map((e) => JSON.parse(e.paramsJson as string).source);
    expect(sysErrors).toContain('route-screen');
    window.history.pushState({}, '', '/home');
    window.dispatchEvent(new PopStateEvent('popstate'));
    await vi.waitFor(() => expect(heading()).toBe('Home'));
  });

  it('keeps the screen "app"\'s state, a sign-in too, across a resource error screen', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const appScreen = {
      id: 'app',
      global: { userName: '' },
      layout: {
        type: 'div',
        children: [
          { type: 'Button', events: { click: { actions: [{ kind: 'set-state', key: 'global.userName', logic: 'ada' }] } }, child: 'Sign in' },
          { type: 'h1', child: 'User {{global.userName}}' },
          { type: 'screen', screenId: '${shell.activeScreenId}' },
        ],
      },
    };
    start('http://127.0.0.1:4100/login', baseConfig({ screens: [...baseConfig().screens, 'app.screen.json'] }), { 'screens/app.screen.json': JSON.stringify(appScreen) });
    await vi.waitFor(() => expect(heading()).toBe('User '));
    document.querySelector<HTMLButtonElement>('#app button')!.click();
    flushSync();
    await vi.waitFor(() => expect(heading()).toBe('User ada'));
    window.history.pushState({}, '', '/broken');
    window.dispatchEvent(new PopStateEvent('popstate'));
    await vi.waitFor(() => expect(heading()).toBe('Missing: broken.screen'));
    window.history.pushState({}, '', '/home');
    window.dispatchEvent(new PopStateEvent('popstate'));
    await vi.waitFor(() => expect(document.querySelectorAll('#app h1')[1]?.textContent).toBe('Home'));
    expect(heading()).toBe('User ada');
  });

  it('keeps only the newest of two overlapping loads and notes the stale one', async () => {
    const phases: string[] = [];
    const listener = (event: Event) => phases.push((event as CustomEvent<{ phase: string }>).detail.phase);
    window.addEventListener('orvex:debug-log', listener);
    start('http://127.0.0.1:4100/login');
    await vi.waitFor(() => expect(heading()).toBe('Sign in'));
    let release: () => void = () => {};
    const gate = new Promise<void>((resolve) => (release = resolve));
    const invoke = (globalThis as { __ORVEX_TEST_RUNTIME__: { invoke: (c: string, a?: Record<string, unknown>) => Promise<unknown> } }).__ORVEX_TEST_RUNTIME__;
    const plain = invoke.invoke.bind(invoke);
    let homeAsked = false;
    invoke.invoke = async (command, args) => {
      if (args?.relativePath === 'screens/home.screen.json') {
        homeAsked = true;
        await gate;
      }
      return plain(command, args);
    };
    window.history.pushState({}, '', '/home');
    window.dispatchEvent(new PopStateEvent('popstate'));
    await vi.waitFor(() => expect(homeAsked).toBe(true));
    window.history.pushState({}, '', '/orders/7');
    window.dispatchEvent(new PopStateEvent('popstate'));
    await vi.waitFor(() => expect(heading()).toBe('Order 7'));
    release();
    await vi.waitFor(() => expect(phases).toContain('stale-load-skip'));
    expect(heading()).toBe('Order 7');
    window.removeEventListener('orvex:debug-log', listener);
  });
});

describe('the screen "app" at start', () => {
  // The chrome: a part drawn only around routes that are not fullscreen.
  const chromeConfig = () =>
    baseConfig({
      routes: [{ ...baseConfig().routes[0], chrome: 'fullscreen' }, ...baseConfig().routes.slice(1)],
      screens: [...baseConfig().screens, 'app.screen.json'],
    });
  const chrome = (part: object) =>
    JSON.stringify({
      id: 'app',
      layout: { type: 'div', children: [{ type: 'h2', child: 'Chrome' }, { ...part, when: '${shell.fullscreen} == false' }, { type: 'screen', screenId: '${shell.activeScreenId}' }] },
    });
  const text = () => document.querySelector('#app')?.textContent ?? '';

  it('draws a fullscreen start without the code of the parts it hides; a route that shows them waits for it and draws whole', async () => {
    start('http://127.0.0.1:4100/login', chromeConfig(), { 'screens/app.screen.json': chrome({ type: 'Table.Caption', child: 'Navigation' }) });
    await vi.waitFor(() => expect(text()).toBe('ChromeSign in'), 10_000);
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(held.table.asked).toBe(false);
    window.history.pushState({}, '', '/home');
    window.dispatchEvent(new PopStateEvent('popstate'));
    await vi.waitFor(() => expect(held.table.asked).toBe(true), 10_000);
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(text()).toBe('Chrome');
    held.table.open();
    await vi.waitFor(() => expect(text()).toBe('ChromeNavigationHome'), 30_000);
    expect(document.querySelector('#app [data-slot=table-caption]')?.textContent).toBe('Navigation');
  }, 60_000);

  it('waits for the code of a part that its start route shows, and draws the chrome whole', async () => {
    const config = chromeConfig();
    start('http://127.0.0.1:4100/home', { ...config, routes: config.routes.map((route) => ({ ...route, auth: 'public' })) }, {
      'screens/app.screen.json': chrome({ type: 'Textarea', value: 'Navigation' }),
    });
    await vi.waitFor(() => expect(held.textarea.asked).toBe(true), 10_000);
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(text()).not.toContain('Chrome');
    held.textarea.open();
    await vi.waitFor(() => expect(text()).toBe('ChromeHome'), 30_000);
    expect(document.querySelector<HTMLTextAreaElement>('#app [data-slot=textarea]')?.value).toBe('Navigation');
  }, 60_000);

  it.each([
    ['the route screen', 'screens/login.screen.json'],
    ['the screen "app"', 'screens/app.screen.json'],
  ])('draws the chrome and the start route in one pass when %s comes last', async (_, lastFile) => {
    let release: () => void = () => {};
    const gate = new Promise<void>((resolve) => (release = resolve));
    // Every text the page shows on the way, once each.
    const shown: string[] = [];
    const observer = new MutationObserver(() => {
      const now = text();
      if (now !== '' && shown.at(-1) !== now) shown.push(now);
    });
    start('http://127.0.0.1:4100/login', chromeConfig(), { 'screens/app.screen.json': chrome({ type: 'p', child: 'Navigation' }) });
    // The screens are read only after their load's first log entry, so the hold is in place in time.
    const runtime = (globalThis as { __ORVEX_TEST_RUNTIME__: { invoke: (c: string, a?: Record<string, unknown>) => Promise<unknown> } }).__ORVEX_TEST_RUNTIME__;
    let asked = false;
    observer.observe(document.getElementById('app')!, { childList: true, subtree: true, characterData: true });
    const plain = runtime.invoke.bind(runtime);
    runtime.invoke = async (command, args) => {
      if (args?.relativePath === lastFile) {
        asked = true;
        await gate;
      }
      return plain(command, args);
    };
    await vi.waitFor(() => expect(asked).toBe(true), 10_000);
    await new Promise((resolve) => setTimeout(resolve, 50));
    release();
    await vi.waitFor(() => expect(text()).toBe('ChromeSign in'), 10_000);
    observer.disconnect();
    expect(shown).toEqual(['ChromeSign in']);
  }, 30_000);

  it('preloads what the hidden chrome names only once a fullscreen start route has loaded', async () => {
    start('http://127.0.0.1:4100/login', chromeConfig(), {
      'screens/app.screen.json': chrome({ type: 'Icon', name: 'lucide:menu' }),
      'assets/menu.svg': '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M4 6h16"/></svg>',
    });
    await vi.waitFor(() => expect(text()).toBe('ChromeSign in'), 10_000);
    await vi.waitFor(() => expect(host.calls.some((c) => c.args?.relativePath === 'assets/menu.svg')).toBe(true), 10_000);
    const at = (found: (call: FakeHost['calls'][number]) => boolean) => host.calls.findIndex(found);
    const iconRead = at((c) => c.args?.relativePath === 'assets/menu.svg');
    const routeDone = at((c) => {
      const entry = c.args?.params as Record<string, unknown> | undefined;
      return c.args?.actionId === 'log' && entry?.actionId === 'screen:route' && entry?.event === 'ActionCompleted';
    });
    expect(routeDone).toBeGreaterThan(-1);
    expect(iconRead).toBeGreaterThan(routeDone);
  }, 60_000);

  it('draws a part that its state shows later as soon as its code is there, and nothing in its place before', async () => {
    const config = chromeConfig();
    const app = {
      id: 'app',
      global: { more: false },
      layout: {
        type: 'div',
        children: [
          { type: 'Button', events: { click: { actions: [{ kind: 'set-state', key: 'global.more', logic: true }] } }, child: 'More' },
          { type: 'InputGroup.Text', when: '${global.more} == true', child: 'Details' },
          { type: 'screen', screenId: '${shell.activeScreenId}' },
        ],
      },
    };
    start('http://127.0.0.1:4100/home', { ...config, routes: config.routes.map((route) => ({ ...route, auth: 'public' })) }, { 'screens/app.screen.json': JSON.stringify(app) });
    await vi.waitFor(() => expect(text()).toBe('MoreHome'), 10_000);
    expect(held.inputGroup.asked).toBe(false);
    document.querySelector<HTMLButtonElement>('#app button')!.click();
    await vi.waitFor(() => expect(held.inputGroup.asked).toBe(true), 10_000);
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(text()).toBe('MoreHome');
    held.inputGroup.open();
    await vi.waitFor(() => expect(text()).toBe('MoreDetailsHome'), 30_000);
  }, 60_000);
});

describe('fullscreenStyle', () => {
  it('writes colour, images, size, position and repeat in order, and nothing without a background', () => {
    const page = createPageState();
    const style = (background: object | undefined) => fullscreenStyle(page, normalizeAppConfig({ ...baseConfig(), chrome: { fullscreen: background ? { background } : {} } }));
    expect(style(undefined)).toBe('');
    expect(style({ color: '#fff', overlay: 'linear-gradient(red, blue)', file: 'bg.png', size: 'cover', position: 'center', repeat: 'no-repeat' })).toMatch(
      /^background-color: #fff; background-image: linear-gradient\(red, blue\), url\("[^"]*\/assets\/bg\.png"\); background-size: cover; background-position: center; background-repeat: no-repeat$/,
    );
  });
});
