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
}

function pageStyles(page: PageState): PageStyles {
  return page.storage('style-sheet', () => ({
    sheet: createRuntimeClassSheet(
      async () => {
        startMark('class-compiler-wanted');
        // The compiler's chunk and the theme's come side by side.
        const [compiler, theme] = await Promise.all([import('./tailwind-compiler'), page.theme()]);
        startMark('class-compiler-loaded');
        const build = await compiler.createTailwindCompiler(theme);
        startMark('class-compiler-ready');
        let built = false;
        return (candidates) => {
          const css = build(candidates);
          // The first build takes the built classes too: most of its time.
          if (!built) startMark('class-first-build-done');
          built = true;
          return css;
        };
      },
      document,
      () => builtClassNames(document),
      pageSheetStore(document),
      builtClassRelations(document),
    ),
    styled: new WeakMap(),
  }));
}

/**
 * Makes the classes a loaded screen or configuration names take effect.
 * Never fails: a screen without its run-time classes still shows.
 */
export function styleScreenClasses(page: PageState, screen: unknown): Promise<void> {
  if (typeof document === 'undefined') return Promise.resolve();
  const isObject = typeof screen === 'object' && screen !== null;
  const { sheet, styled } = pageStyles(page);
  const earlier = isObject ? styled.get(screen) : undefined;
  if (earlier) return earlier;
  const done = sheet
    .add(collectClassCandidates(screen))
    .catch((error: unknown) => console.error(`${consolePrefix} run-time classes could not be made:`, error));
  if (isObject) styled.set(screen, done);
  return done;
}
