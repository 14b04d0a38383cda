import { afterEach, describe, expect, it, vi } from 'vitest';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import tailwindTheme from 'tailwindcss/theme.css?raw';
import tailwindUtilities from 'tailwindcss/utilities.css?raw';
import packTheme from '../../pack/theme/theme.css?raw';
import { familiesOfBuiltClasses } from './built-class-families';
import { declaredFamilies, hasVariant, propertyFamily, relatedBuiltClasses } from './class-families';
import { collectClassCandidates } from './class-candidates';
import { classNamesInCss } from './css-class-names';
import { createRuntimeClassSheet } from './runtime-sheet';
import { setUpTailwindCompiler } from './tailwind-setup';

const sheets = { theme: tailwindTheme, utilities: tailwindUtilities };

describe('property families', () => {
  // Each pair: a shorthand and one of its parts, or two names of one property.
  it.each([
    ['padding', 'padding-inline-start'],
    ['inset', 'top'],
    ['inset-inline', 'left'],
    ['gap', 'column-gap'],
    ['place-items', 'justify-items'],
    ['white-space', 'text-wrap-mode'],
    ['text-wrap', 'white-space-collapse'],
    ['font', 'line-height'],
    ['width', 'inline-size'],
    ['max-width', 'max-inline-size'],
    ['border-radius', 'border-start-end-radius'],
    ['border', 'border-inline-start-color'],
    ['overflow', 'overflow-x'],
    ['word-wrap', 'overflow-wrap'],
    ['-webkit-line-clamp', 'line-clamp'],
    ['-webkit-mask', 'mask-image'],
    ['grid-area', 'grid-row-start'],
    ['page-break-before', 'break-before'],
  ])('%s and %s compete', (a, b) => {
    expect(propertyFamily(a)).toBe(propertyFamily(b));
  });

  it.each([
    ['box-shadow', 'box-sizing'],
    ['--tw-shadow', '--tw-ring-shadow'],
    ['border-width', 'border-radius'],
    ['overflow-x', 'overflow-wrap'],
    ['text-align', 'text-transform'],
  ])('%s and %s do not', (a, b) => {
    expect(propertyFamily(a)).not.toBe(propertyFamily(b));
  });
});

// Classes the page's own sources style, among them classes that set several
// properties (sr-only, truncate, size-4, text-sm) and variants that name other
// classes in their selectors (group, dark).
const built = [
  'sr-only', 'truncate', 'line-clamp-2', 'flex', 'grid', 'hidden', 'absolute', 'relative', 'inset-0', 'top-0', 'left-1/2',
  'p-4', 'px-4', 'pl-2', 'py-1', 'm-0', 'mx-auto', 'mt-2', 'space-y-2', 'gap-2', 'gap-x-4', 'w-8', 'size-4', 'h-full',
  'min-h-0', 'max-w-md', 'text-sm', 'text-center', 'leading-6', 'font-bold', 'tracking-tight', 'whitespace-nowrap',
  'text-red-500', 'bg-red-500', 'bg-gradient-to-br', 'from-teal-500/20', 'to-teal-500/5', 'border', 'border-b',
  'rounded-md', 'shadow-sm', 'ring-2', 'opacity-50', 'transition', 'duration-200', 'group', 'group-hover:opacity-100',
  'hover:bg-accent', 'dark:bg-input/25', 'lg:grid-cols-4', 'sm:px-6', 'focus-visible:outline-none', 'cursor-pointer',
];

function demoScreens(): unknown[] {
  const folder = join(process.cwd(), '../examples/demo/screens');
  return readdirSync(folder).map((name) => JSON.parse(readFileSync(join(folder, name), 'utf8')) as unknown);
}

// The style rules of the utilities layer, each with the at-rules around it
// (the compiler puts neighbours under one media query) and its class: the
// longest one its selectors name (the others are those of its variants, as
// `group` in `group-hover:...`).
function utilityRules(css: string): { name: string; text: string; rule: string }[] {
  const rules: { name: string; text: string; rule: string }[] = [];
  const atRules: string[] = [];
  let from = css.indexOf('@layer utilities {') + '@layer utilities {'.length;
  for (let i = from; i < css.length; i++) {
    if (css[i] === '\\') i++;
    else if (css[i] === '}') {
      if (atRules.pop() === undefined) break;
      from = i + 1;
    } else if (css[i] === '{') {
      const head = css.slice(from, i).trim();
      if (head.startsWith('@')) {
        atRules.push(head);
        from = i + 1;
        continue;
      }
      let depth = 1;
      while (depth > 0) {
        i++;
        if (css[i] === '\\') i++;
        else if (css[i] === '{') depth++;
        else if (css[i] === '}') depth--;
      }
      const text = css.slice(from, i + 1).trim();
      const name = [...classNamesInCss(text)].sort((a, b) => b.length - a.length)[0];
      if (name === undefined) throw new Error(`a rule without a class: ${text}`);
      rules.push({ name, text: [...atRules, text].join(' '), rule: text });
      from = i + 1;
    }
  }
  return rules;
}

const linesOutside = (css: string) => new Set(css.slice(0, css.indexOf('@layer utilities {')).split('\n'));

describe('variants in a class name', () => {
  it.each([
    ['p-4', false],
    ['sm:p-4', true],
    ['[mask:none]', false],
    ['bg-[url(a:b)]', false],
    ['hover:[mask:none]', true],
    ['[@media(max-height:30rem)]:p-2', true],
    ['group-hover/item:p-2', true],
  ])('%s: %s', (name, expected) => {
    expect(hasVariant(name)).toBe(expected);
  });
});

describe('run-time sheet with only the built classes its rules compete with', () => {
  afterEach(() => {
    document.head.innerHTML = '';
  });

  const demo = demoScreens();
  const newOf = (screens: unknown[]) => [...collectClassCandidates(screens)].filter((name) => !built.includes(name));

  it.each([
    ['the first screens of the demo', newOf(demo.filter((screen) => ['app', 'splash'].includes((screen as { id?: string }).id ?? '')))],
    ['every screen of the demo', newOf(demo)],
    ['a padding part against shorthands', ['px-[3px]', 'pt-[1px]']],
    ['an inset against its sides', ['inset-x-[2px]']],
    ['text wrapping against white-space', ['text-nowrap', 'break-all']],
    ['a small group only', ['tracking-[0.3em]']],
    ['variants only', ['dark:text-[#abcdef]', 'md:opacity-75']],
    ['a variant before a built one with the same variant', ['sm:p-[3px]']],
    ['a property that resets every other', ['[all:unset]']],
    ['nothing the built classes set', ['mix-blend-multiply']],
  ])('%s: the rules of a build of all built classes, less those of the ones left out', async (_, fresh) => {
    expect(fresh.length).toBeGreaterThan(0);
    const families = await familiesOfBuiltClasses(built, sheets, packTheme);
    const compiled: string[][] = [];
    const load = async () => {
      const build = await setUpTailwindCompiler(sheets, packTheme);
      return (candidates: string[]) => (compiled.push(candidates), build(candidates));
    };
    const sheet = createRuntimeClassSheet(load, document, () => built, undefined, (css) => relatedBuiltClasses(families, built, css));
    await sheet.add(fresh);
    const reduced = document.head.querySelector('style[data-runtime-classes]')!.textContent!;
    const full = (await setUpTailwindCompiler(sheets, packTheme))([...built, ...fresh]);

    const given = new Set(compiled.flat());
    const left = new Set(built.filter((name) => !given.has(name)));
    expect(utilityRules(reduced).map((rule) => rule.text)).toEqual(
      utilityRules(full)
        .filter((rule) => !left.has(rule.name))
        .map((rule) => rule.text),
    );
    // Each class left out comes, in the full build, before every rule of the
    // sheet that sets what it sets: those rules beat it there as they do here.
    const ordered = utilityRules(full).map(({ name, rule }, at) => {
      const { base, variant } = declaredFamilies(rule);
      return { name, at, families: new Set([...base, ...variant]) };
    });
    const late = ordered.flatMap((out) =>
      left.has(out.name)
        ? ordered
            .filter((rule) => !left.has(rule.name) && rule.at < out.at && [...rule.families].some((family) => out.families.has(family)))
            .map((rule) => `${out.name} after ${rule.name}`)
        : [],
    );
    expect(late).toEqual([]);
    // Theme variables and property registrations: those of the classes it holds, as in the full build.
    const fullLines = linesOutside(full);
    expect([...linesOutside(reduced)].filter((line) => !fullLines.has(line))).toEqual([]);
  });

  it('takes the built classes that compete with the sheet and may come after it, and every one for `all`', async () => {
    const families = await familiesOfBuiltClasses(built, sheets, packTheme);
    const related = (css: string) => relatedBuiltClasses(families, built, css);
    expect(related('.tracking-x { --tw-tracking: 1px; letter-spacing: 1px; }')).toEqual(['tracking-tight']);
    expect(related('.x { mix-blend-mode: multiply; }')).toEqual([]);
    // The root's theme variables and the fallbacks for registered properties style no class.
    expect(related(':root { --tw-shadow: 0 0 #0000; } @layer properties { *, ::before { --tw-tracking: initial; } }')).toEqual([]);
    // A class with a variant comes after every built class without one.
    expect(related('@media (width >= 40rem) { .sm\\:p-x { padding: 1px; } }')).toEqual(['sm:px-6']);
    // Without a variant it may come before any of them, and sr-only takes what it sets along.
    const base = related('.p-x { padding: 1px; }')!;
    expect(base).toEqual(expect.arrayContaining(['sr-only', 'p-4', 'px-4', 'sm:px-6', 'absolute', 'w-8', 'truncate']));
    expect(base).not.toContain('text-red-500');
    // A selector that names a class without a variant counts as one without.
    expect(related('.dark\\:p-x:where(.dark, .dark *) { padding: 1px; }')).toContain('p-4');
    expect(related('.x { all: unset; }')).toBeNull();
  });

  it('compiles the new classes first, then only the built ones not compiled yet', async () => {
    const compiled: string[][] = [];
    const load = vi.fn(async () => (candidates: string[]) => (compiled.push(candidates), `css of ${candidates.join(' ')}`));
    const related = vi.fn((css: string): string[] | null => (css.includes('p-') ? ['px-4', 'pl-2'] : css.includes('all') ? null : []));
    const sheet = createRuntimeClassSheet(load, document, () => ['px-4', 'pl-2', 'flex'], undefined, related);
    await sheet.add(['p-7']);
    await sheet.add(['p-8']);
    await sheet.add(['tracking-x']);
    await sheet.add(['all-x']);
    expect(compiled).toEqual([['p-7'], ['px-4', 'pl-2'], ['p-8'], ['tracking-x'], ['all-x'], ['flex']]);
  });
});
