// Tailwind's compiler with the page's theme (the same theme file the built
// sheet uses, handed in by whoever composes the page), loaded in its own
// chunk only when a screen names a class.
import tailwindTheme from 'tailwindcss/theme.css?raw';
import tailwindUtilities from 'tailwindcss/utilities.css?raw';
import type { BuildCss } from './runtime-sheet';
import { setUpTailwindCompiler } from './tailwind-setup';

/** A compiler of utility classes over Tailwind's own theme and the page's `theme` sheet. */
export function createTailwindCompiler(theme = ''): Promise<BuildCss> {
  return setUpTailwindCompiler({ theme: tailwindTheme, utilities: tailwindUtilities }, theme);
}
