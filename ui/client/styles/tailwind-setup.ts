// Tailwind's compiler over its own theme and utilities and the page's theme
// sheet, from their texts: the page reads them from its chunks, the build from
// the package's files, and both then compile a class to the same rules.
import { compile } from 'tailwindcss';

/** The texts of the two sheets of the package that the compiler's input imports. */
export interface TailwindSheets {
  theme: string;
  utilities: string;
}

/** The compiler's input sheet and options: Tailwind's theme and utilities in their layers, then the page's `theme`. */
export function tailwindInput(sheets: TailwindSheets, theme: string) {
  const stylesheets: Readonly<Record<string, string>> = {
    'tailwindcss/theme.css': sheets.theme,
    'tailwindcss/utilities.css': sheets.utilities,
  };
  const input = ['@layer theme, base, components, utilities;', '@import "tailwindcss/theme.css" layer(theme);', '@import "tailwindcss/utilities.css" layer(utilities);', theme].join('\n');
  const options = {
    base: '/',
    async loadStylesheet(id: string, base: string) {
      if (!Object.hasOwn(stylesheets, id)) throw new Error(`No style sheet "${id}" for run-time classes`);
      return { path: id, base, content: stylesheets[id]! };
    },
  };
  return { input, options };
}

/** A compiler of utility classes; like Tailwind's, it keeps every class it was given and answers the CSS of all of them. */
export async function setUpTailwindCompiler(sheets: TailwindSheets, theme: string): Promise<(candidates: string[]) => string> {
  const { input, options } = tailwindInput(sheets, theme);
  const compiler = await compile(input, options);
  return (candidates) => compiler.build(candidates);
}
