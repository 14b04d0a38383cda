import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../test/fake-host';
import { resetAllCaches } from '../cache/registry';
import { createPageState, type PageState } from '../page/page-state';
import { loadLucideIcon, preloadLucideIcons } from './icon-loader';

let fake: FakeHost | null = null;
afterEach(() => {
  fake?.uninstall();
  fake = null;
  vi.unstubAllGlobals();
});

const svg = (body: string) => `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" stroke="currentColor">${body}</svg>`;

let page: PageState;
function startPage(files: Record<string, string> = {}) {
  fake = installFakeHost({ files });
  page = createPageState();
  page.activateConfig('shop');
  return fake;
}

const reads = (host: FakeHost) => host.commands().filter((c) => c === 'read_runtime_config_text').length;

describe('loadLucideIcon', () => {
  it('yields the drawable children in order with exactly their attributes', async () => {
    startPage({ 'assets/arrow-right.svg': svg('<!-- c --><path d="M5 12h14"/>text<circle cx="12" cy="12" r="3"/>') });
    await expect(loadLucideIcon(page, ' lucide:ArrowRight ')).resolves.toEqual([
      ['path', { d: 'M5 12h14' }],
      ['circle', { cx: '12', cy: '12', r: '3' }],
    ]);
  });

  it.each([
    ['a group', '<g><path d="M1 1"/></g>', 'unsupported SVG tag "g"'],
    ['a class attribute', '<path class="x" d="M1 1"/>', 'unsupported SVG attribute "class"'],
    ['a script', '<script>window.hacked = 1</script>', 'unsupported SVG tag "script"'],
    ['an event attribute', '<path onclick="window.hacked = 1" d="M1 1"/>', 'unsupported SVG attribute "onclick"'],
    ['no drawable child', '', 'missing drawable SVG elements'],
  ])('refuses %s with the exact detail', async (_name, body, detail) => {
    startPage({ 'assets/bad.svg': svg(body) });
    await expect(loadLucideIcon(page, 'lucide:bad')).rejects.toMatchObject({
      name: 'ResourceLoadError', kind: 'icon', resource: 'bad.svg', detail, source: 'lucide:bad',
      attempted: 'AppDataDir/config/assets/bad.svg', message: `asset 'bad.svg' not found (${detail})`,
    });
    expect((window as { hacked?: number }).hacked).toBeUndefined();
  });

  it.each([
    ['text that is no SVG', 'not <svg', 'invalid SVG'],
    ['another root', '<html xmlns="http://www.w3.org/1999/xhtml"><body/></html>', 'missing <svg> root'],
  ])('refuses %s', async (_name, text, detail) => {
    startPage({ 'assets/bad.svg': text });
    await expect(loadLucideIcon(page, 'lucide:bad')).rejects.toMatchObject({ detail });
  });

  it('answers null for texts that are no icon reference, without loading', async () => {
    const host = startPage();
    await expect(loadLucideIcon(page, 'search')).resolves.toBeNull();
    await expect(loadLucideIcon(page, 'lucide:a--b')).resolves.toBeNull();
    expect(reads(host)).toBe(0);
  });

  it('loads one icon once per base, keeps a failure until the reset, and names where it looked', async () => {
    const host = startPage({ 'assets/search.svg': svg('<circle cx="11" cy="11" r="8"/>') });
    const [a, b] = [loadLucideIcon(page, 'lucide:search'), loadLucideIcon(page, 'lucide:Search.svg')];
    expect(a).toBe(b);
    await a;
    expect(reads(host)).toBe(1);
    const gone = loadLucideIcon(page, 'lucide:gone');
    await expect(gone).rejects.toMatchObject({ kind: 'icon', resource: 'lucide:gone', source: 'lucide:gone', attempted: 'AppDataDir/config/assets/gone.svg' });
    expect(loadLucideIcon(page, 'lucide:gone')).toBe(gone);
    await resetAllCaches(page);
    expect(loadLucideIcon(page, 'lucide:gone')).not.toBe(gone);
  });

  it('fetches from the base URL when the configuration has no file, and keeps the text', async () => {
    const host = startPage();
    const fetch = vi.fn(async () => new Response(svg('<line x1="1" y1="1" x2="2" y2="2"/>')));
    vi.stubGlobal('fetch', fetch);
    await expect(loadLucideIcon(page, 'lucide:minus', 'https://icons.example/lucide/')).resolves.toEqual([['line', { x1: '1', y1: '1', x2: '2', y2: '2' }]]);
    expect(fetch).toHaveBeenCalledWith('https://icons.example/lucide/minus.svg', { cache: 'no-store' });
    expect(host.files.has('assets/minus.svg')).toBe(true);
    fetch.mockResolvedValueOnce(new Response('', { status: 404 }));
    await expect(loadLucideIcon(page, 'lucide:plus', 'https://icons.example/lucide')).rejects.toMatchObject({ attempted: 'https://icons.example/lucide/plus.svg' });
  });
});

describe('preloadLucideIcons', () => {
  it('loads every distinct named icon once and fails when one fails', async () => {
    const host = startPage({ 'assets/home.svg': svg('<path d="M1 1"/>') });
    await preloadLucideIcons(page, ['lucide:home', 'lucide:Home', 'home.png', 4, null]);
    expect(reads(host)).toBe(1);
    await expect(preloadLucideIcons(page, ['lucide:home', 'lucide:nope'])).rejects.toMatchObject({ resource: 'lucide:nope' });
  });
});
