import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../test/fake-host';
import { pageStateContextKey } from '../../client/page/page-context';
import { createPageState, type PageState } from '../../client/page/page-state';
import type { ResourceLoadError } from '../../client/errors/resource-load-error';
import Icon from './Icon.svelte';

let host: FakeHost;
// The page the icons are drawn in: made after the first host, and anew by page().
let current: PageState | undefined;
const mounted: Record<string, unknown>[] = [];
const svg = (body: string) => `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">${body}</svg>`;

function show(props: Record<string, unknown>, files: Record<string, string> = {}) {
  host ??= installFakeHost({ files });
  current ??= createPageState();
  const target = document.createElement('div');
  document.body.append(target);
  mounted.push(mount(Icon, { target, props, context: new Map([[pageStateContextKey, current]]) }));
  flushSync();
  return target;
}

function page(files: Record<string, string>) {
  host = installFakeHost({ files });
  current = createPageState();
  current.activateConfig('shop');
}

afterEach(() => {
  for (const component of mounted.splice(0)) void unmount(component);
  document.body.innerHTML = '';
  host?.uninstall();
  vi.restoreAllMocks();
});

describe('Icon', () => {
  it('draws exactly the checked elements of the icon file, with one request for two icons of one name', async () => {
    page({ 'assets/bell.svg': svg('<path d="M6 8a6 6 0 0 1 12 0"/><circle cx="12" cy="20" r="1"/>') });
    const a = show({ name: 'lucide:Bell', size: 24, class: 'text-sky-600' });
    show({ name: 'lucide:bell' });
    await vi.waitFor(() => expect(a.querySelector('svg')?.children).toHaveLength(2));
    const icon = a.querySelector('svg')!;
    expect(icon.getAttribute('class')).toBe('lucide lucide-bell text-sky-600');
    expect([icon.getAttribute('width'), icon.getAttribute('height'), icon.getAttribute('stroke-width'), icon.getAttribute('aria-hidden')]).toEqual(['24', '24', '2', 'true']);
    expect([...icon.children].map((child) => [child.namespaceURI, child.tagName, child.getAttributeNames().join(' ')])).toEqual([
      ['http://www.w3.org/2000/svg', 'path', 'd'],
      ['http://www.w3.org/2000/svg', 'circle', 'cx cy r'],
    ]);
    expect(host.commands().filter((c) => c === 'read_runtime_config_text')).toHaveLength(1);
  });

  it('draws an icon the page draws by itself from the page build, without a file or a host call; one the configuration names still needs its file', async () => {
    page({});
    const raised: ResourceLoadError[] = [];
    const listener = (event: Event) => raised.push((event as CustomEvent<ResourceLoadError>).detail);
    window.addEventListener('orvex:resource-load-error', listener);
    const own = show({ name: 'lucide:search', pageIcon: true, size: 20 });
    await vi.waitFor(() => expect(own.querySelector('svg.lucide-search')?.children.length).toBeGreaterThan(0));
    expect(host.commands()).not.toContain('read_runtime_config_text');
    expect(raised).toEqual([]);

    const named = show({ name: 'lucide:search' });
    await vi.waitFor(() => expect(raised).toHaveLength(1));
    window.removeEventListener('orvex:resource-load-error', listener);
    expect(named.querySelector('svg')).toBeNull();
    expect([raised[0]!.kind, raised[0]!.resource, raised[0]!.attempted]).toEqual(['icon', 'lucide:search', 'AppDataDir/config/assets/search.svg']);
  });

  it('shows any other name as an asset image of the given size, and nothing without a name', () => {
    page({});
    expect(show({ name: 'logo.png', size: 24 }).innerHTML).toContain('<img alt="" aria-hidden="true" src="/shop/assets/logo.png" style="width: 24px; height: 24px;">');
    expect(show({ name: 'lucide:a--b' }).querySelector('img')?.getAttribute('src')).toBe('/shop/assets/lucide:a--b');
    expect(show({}).innerHTML.replace(/<!---->/g, '')).toBe('');
    expect(show({ name: 42 }).innerHTML.replace(/<!---->/g, '')).toBe('');
  });

  it('refuses a group with an empty box carrying the error, and raises the resource error once', async () => {
    page({ 'assets/evil.svg': svg('<g><path d="M1 1"/></g>') });
    const raised: ResourceLoadError[] = [];
    const listener = (event: Event) => raised.push((event as CustomEvent<ResourceLoadError>).detail);
    window.addEventListener('orvex:resource-load-error', listener);
    const target = show({ name: 'lucide:evil', size: 20 });
    await vi.waitFor(() => expect(target.querySelector('span')).not.toBeNull());
    window.removeEventListener('orvex:resource-load-error', listener);
    expect(target.querySelector('svg')).toBeNull();
    expect(target.querySelector('span')?.getAttribute('title')).toBe("asset 'evil.svg' not found (unsupported SVG tag \"g\")");
    expect(raised.map((e) => [e.kind, e.resource, e.detail])).toEqual([['icon', 'evil.svg', 'unsupported SVG tag "g"']]);
  });
});
