// The style sheet of classes that screens name but the page's own sources do
// not: screens arrive after the build, so their utilities are compiled here,
// in the page, by Tailwind's own compiler. Each class is compiled once; a
// screen whose classes are all known costs a set lookup per class.

export type BuildCss = (candidates: string[]) => string;

export interface RuntimeClassSheet {
  /** Makes the CSS of the classes not seen before; resolves once it applies. */
  add(candidates: Iterable<string>): Promise<void>;
  /** Classes known so far: the built sheet's and those handed to the compiler. */
  readonly size: number;
}

/**
 * `loadCompiler` is called once, on the first class not seen before. The
 * compiler keeps every candidate it was given and answers the CSS of all of
 * them, in its own order, so one <style> element holds the whole sheet and
 * later classes sort among earlier ones as in a built sheet.
 */
export function createRuntimeClassSheet(
  loadCompiler: () => Promise<BuildCss>,
  doc: Document = document,
  builtClasses: () => Iterable<string> = () => [],
): RuntimeClassSheet {
  let seen: Set<string> | null = null;
  let compiler: Promise<BuildCss> | null = null;
  let style: HTMLStyleElement | null = null;
  let queue = Promise.resolve();

  function apply(build: BuildCss, fresh: string[]): void {
    const css = build(fresh);
    if (!style) {
      style = doc.createElement('style');
      style.dataset.runtimeClasses = '';
      doc.head.append(style);
    }
    style.textContent = css;
  }

  return {
    add(candidates) {
      // Classes of the built sheet count as seen: they already apply.
      seen ??= new Set(builtClasses());
      const fresh: string[] = [];
      for (const candidate of candidates) {
        if (seen.has(candidate)) continue;
        seen.add(candidate);
        fresh.push(candidate);
      }
      if (fresh.length === 0) return queue;
      compiler ??= loadCompiler().catch((error: unknown) => {
        compiler = null;
        throw error;
      });
      const loading = compiler;
      // Builds run one after another, so the sheet always holds the latest;
      // a failed one does not hold up the next.
      const run = queue.then(async () => apply(await loading, fresh));
      queue = run.catch(() => {});
      return run;
    },
    get size() {
      return seen?.size ?? 0;
    },
  };
}
