// Run-time utility classes of loaded screens (see runtime-sheet.ts).
import { builtClassNames } from './built-classes';
import { collectClassCandidates } from './class-candidates';
import { createRuntimeClassSheet, type RuntimeClassSheet } from './runtime-sheet';
import { pageSheetStore } from './sheet-store';

export { collectClassCandidates } from './class-candidates';
export { createRuntimeClassSheet, type BuildCss, type RuntimeClassSheet } from './runtime-sheet';

let sheet: RuntimeClassSheet | null = null;
// Screens are loaded once and kept: one that was styled before costs one lookup.
const styled = new WeakMap<object, Promise<void>>();

function pageSheet(): RuntimeClassSheet {
  return (sheet ??= createRuntimeClassSheet(
    async () => (await import('./tailwind-compiler')).createTailwindCompiler(),
    document,
    () => builtClassNames(document),
    pageSheetStore(document),
  ));
}

/**
 * Makes the classes a loaded screen or configuration names take effect.
 * Never fails: a screen without its run-time classes still shows.
 */
export function styleScreenClasses(screen: unknown): Promise<void> {
  if (typeof document === 'undefined') return Promise.resolve();
  const isObject = typeof screen === 'object' && screen !== null;
  const earlier = isObject ? styled.get(screen) : undefined;
  if (earlier) return earlier;
  const done = pageSheet()
    .add(collectClassCandidates(screen))
    .catch((error: unknown) => console.error('[orvex] run-time classes could not be made:', error));
  if (isObject) styled.set(screen, done);
  return done;
}
