// The run-time class sheets of earlier page loads, in local storage. They
// belong to one build of the page (its style sheets' hashed addresses name
// it): another build may style other classes itself or compile them apart.
import { readStoredText, writeStoredText } from '../base/local-storage';
import { isRecord } from '../base/json-record';
import { runtimeClassesStorageKey } from '../base/page-names';
import type { CompiledSheetStore } from './runtime-sheet';

/** Sheets kept: a few sets of screens, newest first. */
const keptSheets = 8;

/**
 * What a kept sheet holds. Those of format 1 (no field) held the new classes
 * only, and would again let them beat built ones.
 */
const sheetFormat = 2;

type Kept = { format: number; build: string; sheets: [string, string][] };

function readKept(build: string): [string, string][] {
  try {
    const kept: unknown = JSON.parse(readStoredText(runtimeClassesStorageKey) ?? 'null');
    if (!isRecord(kept) || kept.format !== sheetFormat || kept.build !== build || !Array.isArray(kept.sheets)) return [];
    return kept.sheets.filter(
      (entry): entry is [string, string] => Array.isArray(entry) && typeof entry[0] === 'string' && typeof entry[1] === 'string',
    );
  } catch {
    return [];
  }
}

// Whether a kept sheet's classes include every one of `classes` (both sorted, blank-separated).
function covers(keptClasses: string, classes: string): boolean {
  if (keptClasses === classes) return true;
  const kept = new Set(keptClasses.split(' '));
  return classes.split(' ').every((name) => kept.has(name));
}

/** The store for the page in `doc`; none where the page's build has no name (a development server). */
export function pageSheetStore(doc: Document): CompiledSheetStore | undefined {
  const build = Array.from(doc.querySelectorAll('link[rel="stylesheet"]'), (link) => link.getAttribute('href') ?? '').join(' ');
  if (build === '') return undefined;
  // Read from storage once: a start asks several times, each with a few classes more.
  let kept: [string, string][] | null = null;
  const sheets = (): [string, string][] => (kept ??= readKept(build));
  return {
    read: (classes) => sheets().find(([key]) => covers(key, classes))?.[1] ?? null,
    write(classes, css) {
      // Another page of the same build may have written meanwhile.
      kept = [[classes, css] as [string, string], ...readKept(build).filter(([key]) => key !== classes)].slice(0, keptSheets);
      writeStoredText(runtimeClassesStorageKey, JSON.stringify({ format: sheetFormat, build, sheets: kept } satisfies Kept));
    },
  };
}
