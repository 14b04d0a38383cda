// Run-time utility classes of loaded screens (see runtime-sheet.ts).
import { collectClassCandidates } from './class-candidates';
import { createRuntimeClassSheet, type RuntimeClassSheet } from './runtime-sheet';

export { collectClassCandidates } from './class-candidates';
export { createRuntimeClassSheet, type BuildCss, type RuntimeClassSheet } from './runtime-sheet';

let sheet: RuntimeClassSheet | null = null;

function pageSheet(): RuntimeClassSheet {
  return (sheet ??= createRuntimeClassSheet(async () => (await import('./tailwind-compiler')).createTailwindCompiler()));
}

/**
 * Makes the classes a loaded screen or configuration names take effect.
 * Never fails: a screen without its run-time classes still shows.
 */
export async function styleScreenClasses(screen: unknown): Promise<void> {
  if (typeof document === 'undefined') return;
  try {
    await pageSheet().add(collectClassCandidates(screen));
  } catch (error) {
    console.error('[orvex] run-time classes could not be made:', error);
  }
}
