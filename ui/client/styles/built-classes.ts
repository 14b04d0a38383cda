// The class names the page's built style sheet already styles, so that a
// screen using only those never loads the compiler. The build lists them in
// index.html (see css-class-names.ts); a page without the list (the
// development server, tests) reads them from the sheet's rules.

import { addSelectorClasses } from './css-class-names';

/** The id of the element in index.html that holds the list, as JSON. */
export const builtClassListId = 'built-class-names';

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

function listedClassNames(doc: Document): Set<string> | null {
  const text = doc.getElementById(builtClassListId)?.textContent;
  if (!text) return null;
  try {
    const names: unknown = JSON.parse(text);
    return Array.isArray(names) && names.every((name) => typeof name === 'string') ? new Set(names) : null;
  } catch {
    return null;
  }
}

export function builtClassNames(doc: Document): Set<string> {
  return listedClassNames(doc) ?? builtClassNamesFromRules(doc);
}
