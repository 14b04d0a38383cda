// The style sheet of classes that screens name but the page's own sources do
// not: screens arrive after the build, so their utilities are compiled here,
// in the page, by Tailwind's own compiler. Each class is compiled once; a
// screen whose classes are all known costs a set lookup per class.
//
// The sheet comes after the built one in the same layer, so each of its rules
// beats every built rule. It therefore holds the built classes too, compiled
// with the new ones: among its rules every pair sorts as in one build of all
// of them (a built padding-inline class still beats a new padding one), and
// the built copies it repeats never decide anything. Only the built classes
// that compete with the sheet's rules need copies (class-families.ts); where
// the page does not say which, all of them are compiled. The built sheet stays
// as it is, so nothing is unstyled while the compiler runs.

export type BuildCss = (candidates: string[]) => string;

/**
 * The built classes a sheet holding `css` must hold as well, so that its rules
 * keep their order against them; null: every built class.
 */
export type RelatedBuiltClasses = (css: string) => Iterable<string> | null;

/**
 * Sheets made before, kept between page loads: the compiler and its theme
 * are the slowest part of showing a screen that names new classes, and the
 * same screens name the same classes at every start.
 */
export interface CompiledSheetStore {
  /**
   * CSS made for these classes (sorted, blank-separated), or for more classes
   * than these, or null. Screens load side by side and hand over their classes
   * in either order, so a start seldom asks again for exactly the set an
   * earlier start asked for on the way; the sheet of the whole set it ended
   * with styles every part of it, and extra rules style nothing on the page.
   */
  read(classes: string): string | null;
  write(classes: string, css: string): void;
}

export interface RuntimeClassSheet {
  /** Makes the CSS of the classes not seen before; resolves once it applies. */
  add(candidates: Iterable<string>): Promise<void>;
  /** Classes known so far: the built sheet's and those handed to the compiler. */
  readonly size: number;
}

/**
 * `loadCompiler` is called once, on the first class not seen before. The
 * compiler keeps every candidate it was given and answers the CSS of all of
 * them, built ones included, in its own order, so one <style> element holds
 * the whole sheet and later classes sort among earlier ones as in a built sheet.
 * Each build costs about as much as one of the whole sheet, so the classes of
 * screens that arrive while the compiler loads or builds go into one build.
 */
export function createRuntimeClassSheet(
  loadCompiler: () => Promise<BuildCss>,
  doc: Document = document,
  builtClasses: () => Iterable<string> = () => [],
  store?: CompiledSheetStore,
  relatedBuilt?: RelatedBuiltClasses,
): RuntimeClassSheet {
  let seen: Set<string> | null = null;
  let compiler: Promise<BuildCss> | null = null;
  let style: HTMLStyleElement | null = null;
  let queue = Promise.resolve();
  // Every class handed over so far; built classes the compiler has not seen
  // yet; classes from the store it has not seen yet; and those waiting for the
  // next build.
  const given: string[] = [];
  const uncompiledBuilt = new Set<string>();
  const uncompiled: string[] = [];
  const pending: string[] = [];

  // The sheet of the classes waiting, with the built ones they need.
  function compile(build: BuildCss): string {
    const fresh = [...uncompiled.splice(0), ...pending.splice(0)];
    if (!relatedBuilt) {
      const css = build([...uncompiledBuilt, ...fresh]);
      uncompiledBuilt.clear();
      return css;
    }
    // The new rules say which built ones compete with them; the compiler
    // keeps the new classes, so the second build holds both.
    const css = build(fresh);
    const related = relatedBuilt(css) ?? [...uncompiledBuilt];
    const wanted = [...related].filter((name) => uncompiledBuilt.delete(name));
    return wanted.length === 0 ? css : build(wanted);
  }

  function apply(css: string): void {
    // A kept sheet of more classes serves several steps of a start: set once.
    if (style?.textContent === css) return;
    if (!style) {
      style = doc.createElement('style');
      style.dataset.runtimeClasses = '';
      doc.head.append(style);
    }
    style.textContent = css;
  }

  return {
    add(candidates) {
      if (!seen) {
        // Classes of the built sheet count as seen: they already apply. The
        // compiler gets them with the first new class, to order it among them.
        seen = new Set(builtClasses());
        for (const name of seen) uncompiledBuilt.add(name);
      }
      const fresh: string[] = [];
      for (const candidate of candidates) {
        if (seen.has(candidate)) continue;
        seen.add(candidate);
        fresh.push(candidate);
      }
      if (fresh.length === 0) return queue;
      given.push(...fresh);
      const stored = store?.read([...given].sort().join(' ')) ?? null;
      let run: Promise<void>;
      if (stored !== null) {
        uncompiled.push(...fresh);
        run = queue.then(() => apply(stored));
      } else {
        pending.push(...fresh);
        compiler ??= loadCompiler().catch((error: unknown) => {
          compiler = null;
          throw error;
        });
        const loading = compiler;
        // Builds run one after another, so the sheet always holds the latest;
        // a failed one does not hold up the next, which takes its classes too.
        // A run whose classes an earlier build took has nothing left to do.
        run = queue.then(async () => {
          const build = await loading;
          if (pending.length === 0) return;
          const css = compile(build);
          apply(css);
          store?.write([...given].sort().join(' '), css);
        });
      }
      queue = run.catch(() => {});
      return run;
    },
    get size() {
      return seen?.size ?? 0;
    },
  };
}
