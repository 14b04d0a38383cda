// The class names the page's built style sheet already styles, so that a
// screen using only those never loads the compiler. The build lists them in
// index.html (see css-class-names.ts); a page without the list (the
// development server, tests) reads them from the sheet's rules.

import { addSelectorClasses } from './css-class-names';
import { relatedBuiltClasses, type BuiltClassFamilies } from './class-families';
import type { RelatedBuiltClasses } from './runtime-sheet';

/** The id of the element in index.html that holds the list, as JSON. */
export const builtClassListId = 'built-class-names';
/** The id of the element in index.html that holds the families of the list's classes (class-families.ts), as JSON. */
export const builtClassFamiliesId = 'built-class-families';

function collect(rules: CSSRuleList, into: Set<string>): void {
  for (const rule of Array.from(rules)) {
    const selector = (rule as CSSStyleRule).selectorText;
    if (typeof selector === 'string') addSelectorClasses(selector, into);
    // Layers, media and nested rules hold rules of their own.
    const inner = (rule as CSSGroupingRule).cssRules;
    if (inner) collect(inner, into);
  }
}

/** The class names of the page's sheets, read from their rules. */
function builtClassNamesFromRules(doc: Document): Set<string> {
  const names = new Set<string>();
  for (const sheet of Array.from(doc.styleSheets)) {
    if (sheet.ownerNode instanceof HTMLStyleElement && sheet.ownerNode.dataset.runtimeClasses !== undefined) continue;
    try {
      collect(sheet.cssRules, names);
    } catch {
      // A sheet of another origin cannot be read; its classes are compiled again.
    }
  }
  return names;
}

function listedJson(doc: Document, id: string): unknown {
  const text = doc.getElementById(id)?.textContent;
  if (!text) return null;
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

const isTextList = (value: unknown): value is string[] => Array.isArray(value) && value.every((item) => typeof item === 'string');

function listedClassNames(doc: Document): Set<string> | null {
  const names = listedJson(doc, builtClassListId);
  return isTextList(names) ? new Set(names) : null;
}

export function builtClassNames(doc: Document): Set<string> {
  return listedClassNames(doc) ?? builtClassNamesFromRules(doc);
}

function isFamilies(value: unknown, count: number): value is BuiltClassFamilies {
  if (typeof value !== 'object' || value === null) return false;
  const { families, of } = value as Partial<BuiltClassFamilies>;
  return (
    isTextList(families) &&
    Array.isArray(of) &&
    of.length === count &&
    of.every((list) => Array.isArray(list) && list.every((at) => Number.isInteger(at) && at >= 0 && at < families.length))
  );
}

/**
 * Which built classes a run-time sheet must hold, from the families the build
 * lists; undefined where it lists none (then the sheet holds them all).
 */
export function builtClassRelations(doc: Document): RelatedBuiltClasses | undefined {
  if (!doc.getElementById(builtClassFamiliesId)) return undefined;
  // Read when the compiler first runs, not at start.
  let table: { names: string[]; families: BuiltClassFamilies } | null | undefined;
  return (css) => {
    if (table === undefined) {
      const names = listedJson(doc, builtClassListId);
      const families = listedJson(doc, builtClassFamiliesId);
      table = isTextList(names) && isFamilies(families, names.length) ? { names, families } : null;
    }
    return table && relatedBuiltClasses(table.families, table.names, css);
  };
}
