// Run-time utility classes of loaded screens (see runtime-sheet.ts).
import { builtClassNames, builtClassRelations } from './built-classes';
import { collectClassCandidates } from './class-candidates';
import { createRuntimeClassSheet, type RuntimeClassSheet } from './runtime-sheet';
import { pageSheetStore } from './sheet-store';
import type { PageState } from '../page/page-types';
import { consolePrefix } from '../base/page-names';
import { startMark } from '../base/start-marks';

export { collectClassCandidates } from './class-candidates';
export { createRuntimeClassSheet, type BuildCss, type RuntimeClassSheet } from './runtime-sheet';

interface PageStyles {
  sheet: RuntimeClassSheet;
  // Screens are loaded once and kept: one that was styled before costs one lookup.
  styled: WeakMap<object, Promise<void>>;
  // Whether the compiler has built a sheet yet (for the start marks).
  progress: { compiled: boolean };
}

function pageStyles(page: PageState): PageStyles {
  return page.storage('style-sheet', () => {
    const progress = { compiled: false };
    const sheet = createRuntimeClassSheet(
      async () => {
        startMark('class-compiler-wanted');
        // The compiler's chunk and the theme's come side by side.
        const [compiler, theme] = await Promise.all([import('./tailwind-compiler'), page.theme()]);
        startMark('class-compiler-loaded');
        const build = await compiler.createTailwindCompiler(theme);
        startMark('class-compiler-ready');
        return (candidates) => {
          const css = build(candidates);
          // The first build takes the new classes, a second one the built classes they compete with.
          if (!progress.compiled) startMark('class-first-build-done');
          progress.compiled = true;
          return css;
        };
      },
      document,
      () => builtClassNames(document),
      pageSheetStore(document),
      builtClassRelations(document),
    );
    return { sheet, styled: new WeakMap(), progress };
  });
}

/**
 * Makes the classes a loaded screen or configuration names take effect.
 * Never fails: a screen without its run-time classes still shows.
 */
export function styleScreenClasses(page: PageState, screen: unknown): Promise<void> {
  if (typeof document === 'undefined') return Promise.resolve();
  const isObject = typeof screen === 'object' && screen !== null;
  const { sheet, styled, progress } = pageStyles(page);
  const earlier = isObject ? styled.get(screen) : undefined;
  if (earlier) return earlier;
  const done = sheet
    .add(collectClassCandidates(screen))
    .then(() => {
      if (progress.compiled) startMark('class-sheet-applied');
    })
    .catch((error: unknown) => console.error(`${consolePrefix} run-time classes could not be made:`, error));
  if (isObject) styled.set(screen, done);
  return done;
}
