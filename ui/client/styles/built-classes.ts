// The class names the page's built style sheet already styles, read once from
// its rules, so that a screen using only those never loads the compiler.

const classInSelector = /\.((?:\\.|[\w-])+)/g;

function collect(rules: CSSRuleList, into: Set<string>): void {
  for (const rule of Array.from(rules)) {
    const selector = (rule as CSSStyleRule).selectorText;
    if (typeof selector === 'string') {
      for (const match of selector.matchAll(classInSelector)) into.add(match[1]!.replace(/\\(.)/g, '$1'));
    }
    // Layers, media and nested rules hold rules of their own.
    const inner = (rule as CSSGroupingRule).cssRules;
    if (inner) collect(inner, into);
  }
}

export function builtClassNames(doc: Document): Set<string> {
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
