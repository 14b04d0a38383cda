// The families of the built classes (class-families.ts), found at build
// time: each class compiled alone as the page's run-time compiler compiles it
// (same package sheets, same theme). Alone, because a rule's selector also
// names the classes of its variants (group, peer, dark).
import { __unstable__loadDesignSystem as loadDesignSystem } from 'tailwindcss';
import { builtClassFamilies, declaredFamilies, type BuiltClassFamilies } from './class-families';
import { tailwindInput, type TailwindSheets } from './tailwind-setup';

export async function familiesOfBuiltClasses(names: readonly string[], sheets: TailwindSheets, theme: string): Promise<BuiltClassFamilies> {
  const { input, options } = tailwindInput(sheets, theme);
  const design = await loadDesignSystem(input, options);
  const families = design.candidatesToCss([...names]).map((css) => {
    const { base, variant } = declaredFamilies(css ?? '');
    return new Set([...base, ...variant]);
  });
  return builtClassFamilies(families);
}
