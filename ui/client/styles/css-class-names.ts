// The class names a style sheet's text styles: every ".name" in the selectors
// of its style rules, read without a browser. The build lists those of the
// page's own sheet in index.html, so the page never walks the sheet's rules at
// start-up (built-classes.ts); the rules walk and this scan must agree.

const classInSelector = /\.((?:\\.|[\w-])+)/g;

/** Adds the class names of one selector list to `into`, escapes undone. */
export function addSelectorClasses(selector: string, into: Set<string>): void {
  for (const match of selector.matchAll(classInSelector)) into.add(match[1]!.replace(/\\(.)/g, '$1'));
}

/** What `scanCss` reports, in the order it meets them. */
export interface CssVisitor {
  /** A block opens; `head` is its selector list or at-rule prelude. */
  open(head: string): void;
  /** A declaration (or a statement at-rule) ends with `;` or its block's `}`. */
  statement?(text: string): void;
  close(): void;
}

/** Walks a style sheet's text block by block: comments skipped, strings and escapes kept whole. */
export function scanCss(css: string, visitor: CssVisitor): void {
  let text = '';
  for (let i = 0; i < css.length; i++) {
    const c = css[i]!;
    if (c === '/' && css[i + 1] === '*') {
      const end = css.indexOf('*/', i + 2);
      i = end < 0 ? css.length : end + 1;
    } else if (c === '\\') {
      text += c + (css[i + 1] ?? '');
      i++;
    } else if (c === '"' || c === "'") {
      let end = i + 1;
      while (end < css.length && css[end] !== c) end += css[end] === '\\' ? 2 : 1;
      text += css.slice(i, end + 1);
      i = end;
    } else if (c === '{') {
      visitor.open(text.trim());
      text = '';
    } else if (c === '}' || c === ';') {
      if (text.trim() !== '') visitor.statement?.(text.trim());
      if (c === '}') visitor.close();
      text = '';
    } else {
      text += c;
    }
  }
}

/** The class names in the style rules' selectors of `css`: not in declarations, at-rule preludes or keyframe steps. */
export function classNamesInCss(css: string): Set<string> {
  const names = new Set<string>();
  // Per open block: whether its rules are keyframe steps rather than style rules.
  const keyframes: boolean[] = [];
  scanCss(css, {
    open(head) {
      const inKeyframes = keyframes.at(-1) === true;
      if (!inKeyframes && !head.startsWith('@')) addSelectorClasses(head, names);
      keyframes.push(inKeyframes || /^@(-[a-z]+-)?keyframes\b/i.test(head));
    },
    close: () => void keyframes.pop(),
  });
  return names;
}
