// The groups of the built classes (class-families.ts), made at build time:
// each class compiled alone as the page's run-time compiler compiles it (same
// package sheets, same theme). Alone, because a rule's selector also names the
// classes of its variants (group, peer, dark), which would join unrelated groups.
import { __unstable__loadDesignSystem as loadDesignSystem } from 'tailwindcss';
import { declaredFamilies, groupBuiltClasses, type BuiltClassGroups } from './class-families';
import { tailwindInput, type TailwindSheets } from './tailwind-setup';

export async function builtClassGroups(names: readonly string[], sheets: TailwindSheets, theme: string): Promise<BuiltClassGroups> {
  const { input, options } = tailwindInput(sheets, theme);
  const design = await loadDesignSystem(input, options);
  return groupBuiltClasses(design.candidatesToCss([...names]).map((css) => declaredFamilies(css ?? '')));
}
