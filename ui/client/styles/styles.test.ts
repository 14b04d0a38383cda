import { afterEach, describe, expect, it, vi } from 'vitest';
import { collectClassCandidates } from './class-candidates';
import { createRuntimeClassSheet, type CompiledSheetStore } from './runtime-sheet';
import { pageSheetStore } from './sheet-store';
import packTheme from '../../pack/theme/theme.css?raw';
import { createTailwindCompiler } from './tailwind-compiler';

describe('class candidates of a screen', () => {
  it.each([
    ['a node class', { type: 'div', class: 'p-7  bg-[#123456]' }, ['p-7', 'bg-[#123456]']],
    ['props and nested children', { props: { class: 'flex' }, children: [{ child: { className: 'gap-2' } }] }, ['flex', 'gap-2']],
    ['wrapper class props', { buttonClassName: 'size-2', activeButtonClassName: 'bg-teal-500', headerClass: 'uppercase' }, ['size-2', 'bg-teal-500', 'uppercase']],
    ['a conditional value', { class: { when: '$state.on', value: 'text-red-500', fallback: 'text-gray-500' } }, ['text-red-500', 'text-gray-500']],
    ['a list of parts', { class: ['grid', false, 'grid-cols-[1fr_2fr]'] }, ['grid', 'grid-cols-[1fr_2fr]']],
    ['quoted classes inside an expression', { class: "$state.active ? 'bg-red-500' : \"dark:text-red-500\"" }, ['bg-red-500', 'dark:text-red-500']],
    ['templates and other keys are left out', { class: 'p-{{size}} m-1', title: 'flex grid', style: 'color: red' }, ['m-1']],
  ])('%s', (_, screen, classes) => {
    expect([...collectClassCandidates(screen)]).toEqual(classes);
  });
});

describe('run-time class sheet', () => {
  afterEach(() => {
    document.head.innerHTML = '';
  });

  it('compiles classes no source names, with the dark class variant and arbitrary values', async () => {
    const sheet = createRuntimeClassSheet(() => createTailwindCompiler(packTheme));
    await sheet.add(['bg-[#123456]', 'p-7', 'grid-cols-[1fr_2fr]', 'dark:text-red-500', 'bg-primary', 'not-a-class']);
    const css = document.head.querySelector('style[data-runtime-classes]')!.textContent!;
    expect(css).toContain('.bg-\\[\\#123456\\]');
    expect(css).toContain('background-color: #123456');
    expect(css).toContain('grid-template-columns: 1fr 2fr');
    expect(css).toMatch(/\.dark\\:text-red-500[\s\S]*:where\(\.dark, \.dark \*\)/);
    expect(css).toContain('background-color: var(--app-accent)');
    expect(css).toContain('@layer utilities');
  });

  it('compiles each class once and loads the compiler only for a new class', async () => {
    const built: string[][] = [];
    const load = vi.fn(async () => (candidates: string[]) => {
      built.push(candidates);
      return candidates.join(',');
    });
    const sheet = createRuntimeClassSheet(load);
    await sheet.add([]);
    expect(load).not.toHaveBeenCalled();
    await Promise.all([sheet.add(['p-1', 'p-2']), sheet.add(['p-2', 'p-3'])]);
    await sheet.add(['p-1', 'p-3']);
    await sheet.add(['p-4']);
    expect(load).toHaveBeenCalledTimes(1);
    // Classes handed over while the compiler loaded share its first build.
    expect(built).toEqual([['p-1', 'p-2', 'p-3'], ['p-4']]);
    expect(document.head.querySelectorAll('style[data-runtime-classes]')).toHaveLength(1);
    expect(sheet.size).toBe(4);
  });

  it('leaves classes of the built sheet to it and never loads the compiler for them', async () => {
    const load = vi.fn(async () => (candidates: string[]) => candidates.join(','));
    const sheet = createRuntimeClassSheet(load, document, () => ['flex', 'hover:bg-accent']);
    await sheet.add(['flex', 'hover:bg-accent']);
    expect(load).not.toHaveBeenCalled();
    await sheet.add(['flex', 'p-7']);
    // The built classes go to the compiler with the first new one, to be ordered among them.
    expect(document.head.querySelector('style[data-runtime-classes]')!.textContent).toBe('flex,hover:bg-accent,p-7');
    await sheet.add(['p-8']);
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('orders new classes among the built ones as one build of all of them would', async () => {
    const built = ['px-4', 'pl-2', 'w-8', 'top-0', 'border-b', 'dark:bg-input/25', 'lg:grid-cols-4'];
    const sheet = createRuntimeClassSheet(() => createTailwindCompiler(packTheme), document, () => built);
    await sheet.add(['p-[10px]', 'px-[18px]', 'size-[22px]', 'inset-[5px]', 'border-[4px]', 'bg-[#fafafa]']);
    const css = document.head.querySelector('style[data-runtime-classes]')!.textContent!;
    const at = (selector: string) => {
      const index = css.indexOf(`${selector} {`);
      expect(index, selector).toBeGreaterThanOrEqual(0);
      return index;
    };
    // Each pair: the first loses to the second on some property they share.
    for (const [loser, winner] of [
      ['.p-\\[10px\\]', '.px-4'],
      ['.px-\\[18px\\]', '.pl-2'],
      ['.size-\\[22px\\]', '.w-8'],
      ['.inset-\\[5px\\]', '.top-0'],
      ['.border-\\[4px\\]', '.border-b'],
      ['.bg-\\[\\#fafafa\\]', '.dark\\:bg-input\\/25:where(.dark, .dark *)'],
    ]) {
      expect(at(loser!), `${loser} before ${winner}`).toBeLessThan(at(winner!));
    }
    expect(css).toMatch(/@media \(width >= 1024px\) \{\s*\.lg\\:grid-cols-4 \{/);
  });

  it('recovers from a compiler that failed to load', async () => {
    const load = vi
      .fn<() => Promise<(candidates: string[]) => string>>()
      .mockRejectedValueOnce(new Error('chunk failed'))
      .mockResolvedValue((candidates) => candidates.join(','));
    const sheet = createRuntimeClassSheet(load);
    await expect(sheet.add(['p-1'])).rejects.toThrow('chunk failed');
    await sheet.add(['p-2']);
    // The class the failed build missed comes with the next one.
    expect(document.head.querySelector('style[data-runtime-classes]')!.textContent).toBe('p-1,p-2');
  });

  it('takes a sheet made at an earlier load from the store, and compiles later classes with those it took', async () => {
    const kept = new Map<string, string>();
    const store: CompiledSheetStore = { read: (classes) => kept.get(classes) ?? null, write: (classes, css) => void kept.set(classes, css) };
    const built: string[][] = [];
    const load = vi.fn(async () => (candidates: string[]) => {
      built.push(candidates);
      return `css of ${[...new Set(built.flat())].sort().join(' ')}`;
    });
    await createRuntimeClassSheet(load, document, () => [], store).add(['p-2', 'p-1']);
    expect(kept).toEqual(new Map([['p-1 p-2', 'css of p-1 p-2']]));
    document.head.innerHTML = '';

    const again = createRuntimeClassSheet(load, document, () => [], store);
    await again.add(['p-1', 'p-2']);
    expect(load).toHaveBeenCalledTimes(1);
    expect(document.head.querySelector('style[data-runtime-classes]')!.textContent).toBe('css of p-1 p-2');
    await again.add(['p-3']);
    expect(built.at(-1)).toEqual(['p-1', 'p-2', 'p-3']);
    expect(kept.get('p-1 p-2 p-3')).toBe('css of p-1 p-2 p-3');
  });

  it.each([
    ['config, then the screens in one order', [['p-1'], ['p-2'], ['p-3']]],
    ['config, then the screens in the other order', [['p-1'], ['p-3'], ['p-2']]],
    ['everything at once', [['p-3', 'p-2', 'p-1']]],
  ])('styles a later start from the sheet of a whole earlier start: %s', async (_, steps) => {
    localStorage.clear();
    document.head.innerHTML = '<link rel="stylesheet" href="./assets/index-a.css">';
    pageSheetStore(document)!.write('p-1 p-2 p-3', 'css of p-1 p-2 p-3');
    const load = vi.fn(async () => (candidates: string[]) => candidates.join(','));
    const sheet = createRuntimeClassSheet(load, document, () => [], pageSheetStore(document));
    const style = () => document.head.querySelector('style[data-runtime-classes]')!;
    await sheet.add(steps[0]!);
    const first = style().firstChild;
    for (const step of steps.slice(1)) await sheet.add(step);
    expect(load).not.toHaveBeenCalled();
    expect(style().textContent).toBe('css of p-1 p-2 p-3');
    // Set once: the later steps leave the sheet's text as it is.
    expect(style().firstChild).toBe(first);
    localStorage.clear();
  });
});

describe('run-time class sheets kept in local storage', () => {
  afterEach(() => {
    document.head.innerHTML = '';
    localStorage.clear();
  });
  const withSheet = (href: string) => {
    document.head.innerHTML = `<link rel="stylesheet" href="${href}">`;
    return pageSheetStore(document)!;
  };

  it('keeps the newest sheets of one page build and forgets them for another build', () => {
    const store = withSheet('./assets/index-a.css');
    for (let i = 0; i < 10; i++) store.write(`p-${i}`, `css ${i}`);
    store.write('p-9', 'css 9 again');
    expect(store.read('p-9')).toBe('css 9 again');
    expect(store.read('p-2')).toBe('css 2');
    expect(store.read('p-1')).toBeNull();
    expect(withSheet('./assets/index-b.css').read('p-9')).toBeNull();
  });

  it('answers a sheet made for more classes, never one that lacks a class', () => {
    const store = withSheet('./assets/index-a.css');
    store.write('p-1 p-2 p-3', 'css 123');
    store.write('p-1 p-4', 'css 14');
    expect(store.read('p-1 p-3')).toBe('css 123');
    expect(store.read('p-1')).toBe('css 14');
    expect(store.read('p-4')).toBe('css 14');
    expect(store.read('p-2 p-4')).toBeNull();
  });

  it('forgets sheets kept in the earlier format, which held the new classes only', () => {
    localStorage.setItem('dravelin:runtime-classes', JSON.stringify({ build: './assets/index-a.css', sheets: [['p-1', 'css 1']] }));
    const store = withSheet('./assets/index-a.css');
    expect(store.read('p-1')).toBeNull();
    store.write('p-1', 'css 1 with built');
    expect(store.read('p-1')).toBe('css 1 with built');
  });

  it('has no store without a named build, and reads unreadable storage as empty', () => {
    expect(pageSheetStore(document)).toBeUndefined();
    localStorage.setItem('dravelin:runtime-classes', '{"build": 1');
    expect(withSheet('./assets/index-a.css').read('p-1')).toBeNull();
  });
});
