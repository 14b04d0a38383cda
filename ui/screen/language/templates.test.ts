import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from '../../test/fake-host';
import { stubImage } from '../../test/fake-fetch';
import { createPageState } from '../../client/page/page-state';
import * as computed from './computed';
import * as configAssets from './config-assets';
import * as templates from './templates';
import { interpolateTemplate } from './templates';

const context = { name: 'Ada', count: 3, tags: ['a', 'b'], user: { id: 1 }, none: null, 'a/b': 'slash', '': 'empty' };

describe('interpolateTemplate', () => {
  it.each<[string, string]>([
    ['Hello {{name}}!', 'Hello Ada!'],
    ['{{ count }} items', '3 items'],
    ['{{tags}}', 'a,b'],
    ['{{user}}', '[object Object]'],
    ['{{none}} and {{missing}}', ' and '],
    ['{{}}', '{{}}'],
    ['{{ }}', ''],
    ['{{{name}}}', '{Ada}'],
    ['{{/}}', '[object Object]'],
    ['{{//name}}', 'Ada'],
    ['{{/a~1b}}', 'slash'],
    ['{{$.name}}', 'Ada'],
    ['{{$.}}', ''],
    ['{{ tags.length }}/{{tags.1}}', '2/b'],
    ['{{name}} {{name', 'Ada {{name'],
    ['{{name}}}}', 'Ada}}'],
    ['{{user.constructor}}', ''],
    ['{{ na me }}', ''],
    ['no placeholders', 'no placeholders'],
  ])('%s', (template, text) => {
    expect(interpolateTemplate(template, context)).toBe(text);
  });

  it('writes a list nested far deeper than real data up to a fixed depth instead of overflowing', () => {
    let deep: unknown = 1;
    for (let i = 0; i < 20_000; i++) deep = [deep, 'x'];
    const text = interpolateTemplate('[{{v}}]', { v: deep });
    expect(text.startsWith('[,x,x')).toBe(true);
    let shallow: unknown = 1;
    for (let i = 0; i < 100; i++) shallow = [shallow];
    expect(interpolateTemplate('{{v}}', { v: shallow })).toBe('1');
  });

  it('does not search replaced text again', () => {
    expect(interpolateTemplate('{{a}}', { a: '{{b}}', b: 'no' })).toBe('{{b}}');
    expect(interpolateTemplate('{{a}}', { a: '$& $1' })).toBe('$& $1');
  });
});

describe('prop texts and configuration assets', () => {
  let fake: FakeHost | null = null;
  afterEach(() => {
    fake?.uninstall();
    fake = null;
    vi.unstubAllGlobals();
    configAssets.resolveAssetNamesOn(null);
  });

  // The page whose assets expressions and texts name, as the entry makes it.
  async function startPage() {
    const page = createPageState();
    page.activateConfig('shop');
    configAssets.resolveAssetNamesOn(page);
    return { ...templates, ...configAssets, ...computed, page };
  }

  it('unescapes "$$", fills placeholders, then replaces asset names', async () => {
    const m = await startPage();
    expect(m.resolvePropText('$${{price}} each', { price: 4 })).toBe('$4 each');
    expect(m.resolvePropText('url(config-asset:{{file}})', { file: 'bg.png' })).toBe('url(/shop/assets/bg.png)');
    expect(m.resolvePropText("a config-asset:./x y.png'; b", {})).toBe("a /shop/assets/x y.png'; b");
    expect(m.resolvePropText('config-asset: ', {})).toBe(' ');
    expect(m.resolvePropText('config-asset:"', {})).toBe('config-asset:"');
  });

  it('normalises and recognises asset references', async () => {
    const m = await startPage();
    expect(['./a.png', '/a.png', '  a.png ', './/a.png', undefined].map(m.normalizeAssetReference)).toEqual(['a.png', 'a.png', 'a.png', '/a.png', '']);
    expect(['logo.PNG', 'img\\x.svg', 'lucide:x.svg', 'a.screen.json', 'a.txt', '', './'].map(m.isConfigAssetReference)).toEqual([
      true,
      true,
      false,
      false,
      false,
      false,
      false,
    ]);
    expect(m.configAssetUrl(m.page, './logo.png')).toBe('/shop/assets/logo.png');
    expect(m.callComputedFunction('configAsset', ['./logo.png'])).toBe('/shop/assets/logo.png');
    expect(m.configAssetUrl(m.page, '/')).toBe('');
    await expect(m.loadConfigAssetUrl(m.page, './')).resolves.toBe('');
  });

  it('preloads each asset once and fails with the loader\'s error', async () => {
    fake = installFakeHost({ files: { 'assets/logo.png': [137, 80, 78, 71] } });
    stubImage();
    const m = await startPage();
    await m.preloadConfigAssets(m.page, ['./logo.png', 'logo.png', '/logo.png', 'notes.txt', 5, 'lucide:x']);
    expect(fake.commands()).toEqual(['read_runtime_config_binary']);
    expect(m.configAssetUrl(m.page, 'logo.png')).toMatch(/^blob:/);
    await expect(m.loadConfigAssetUrl(m.page, './logo.png')).resolves.toMatch(/^blob:/);
    await expect(m.preloadConfigAssets(m.page, ['logo.png', 'gone.png'])).rejects.toMatchObject({ kind: 'asset', resource: 'gone.png' });
  });
});
