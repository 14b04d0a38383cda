// Tailwind's compiler with the page's theme (the same theme file the built
// sheet uses, handed in by whoever composes the page), loaded in its own
// chunk only when a screen names a class.
import { compile } from 'tailwindcss';
import tailwindTheme from 'tailwindcss/theme.css?raw';
import tailwindUtilities from 'tailwindcss/utilities.css?raw';
import type { BuildCss } from './runtime-sheet';

const stylesheets: Readonly<Record<string, string>> = {
  'tailwindcss/theme.css': tailwindTheme,
  'tailwindcss/utilities.css': tailwindUtilities,
};

const inputWith = (theme: string): string =>
  ['@layer theme, base, components, utilities;', '@import "tailwindcss/theme.css" layer(theme);', '@import "tailwindcss/utilities.css" layer(utilities);', theme].join('\n');

/** A compiler of utility classes over Tailwind's own theme and the page's `theme` sheet. */
export async function createTailwindCompiler(theme = ''): Promise<BuildCss> {
  const compiler = await compile(inputWith(theme), {
    base: '/',
    async loadStylesheet(id, base) {
      if (!Object.hasOwn(stylesheets, id)) throw new Error(`No style sheet "${id}" for run-time classes`);
      return { path: id, base, content: stylesheets[id]! };
    },
  });
  return (candidates) => compiler.build(candidates);
}
