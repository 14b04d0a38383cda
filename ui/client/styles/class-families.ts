// Which built classes the run-time sheet must hold beside the new ones.
//
// The run-time sheet comes after the built one, so each of its rules beats
// every built rule. Among rules that set the same thing, a built rule that a
// build of all classes puts after a rule of the sheet must keep winning, so
// the sheet needs a copy of it, compiled with the new ones; and a copy beats
// the built rules that set what it sets, so those built rules that such a
// build puts after the copy need copies as well, and so on. Every other built
// rule may stay out: its place against the sheet's rules is the same.
//
// Where a rule goes in such a build is known in part from the class's name:
// a class without a variant (`p-4`) comes before every class with one
// (`sm:p-4`, `hover:p-4`); among classes of one kind it depends on what they
// set. So a built class needs a copy when it competes with a sheet's class
// without a variant, or, having a variant itself, with one that has a variant.
//
// Rules compete when they set the same property, or a shorthand and one of its
// parts. Properties are put into families that hold every such pair (padding
// with padding-inline, inset with top, white-space with text-wrap). Families
// may be wider than needed; a wider family only puts more copies in the sheet.
import { addSelectorClasses, scanCss } from './css-class-names';

/** A family that competes with every other: a new rule setting `all` takes every built class along. */
const everything = '*';

// Shorthands and the parts whose names do not start with the shorthand's.
const familyByPattern: [RegExp, string][] = [
  [/^all$/, everything],
  [/^(top|right|bottom|left|inset)(-|$)/, 'inset'],
  [/^((row|column|grid-row|grid-column|grid)-)?gap$/, 'gap'],
  [/^(place|align|justify)-/, 'alignment'],
  [/^(white-space|text-wrap)(-|$)/, 'white-space'],
  [/^(word-wrap|overflow-wrap)$/, 'overflow-wrap'],
  [/^(line-height|font)(-|$)/, 'font'],
  [/^(width|height|inline-size|block-size)$/, 'size'],
  [/^(min|max)-(width|height|inline-size|block-size)$/, 'min-max-size'],
  [/^(page-)?break-/, 'break'],
  [/^(line-clamp|max-lines|block-ellipsis|continue)$/, 'line-clamp'],
  [/^(vertical-align|alignment-baseline|baseline-shift|baseline-source)$/, 'vertical-align'],
  [/-radius$/, 'border-radius'],
];

// Shorthands whose parts start with their name and a dash.
const shorthandPrefixes = [
  'margin', 'padding', 'border', 'background', 'grid', 'flex', 'transition', 'animation', 'outline', 'list-style',
  'mask', 'scroll-margin', 'scroll-padding', 'scroll-timeline', 'view-timeline', 'text-decoration', 'text-emphasis',
  'columns', 'column-rule', 'overflow', 'container', 'contain-intrinsic', 'offset', 'marker', 'transform',
];

/** The family of a declared property: its own name for a custom one, otherwise a name that its shorthands and parts share. */
export function propertyFamily(property: string): string {
  if (property.startsWith('--')) return property;
  const name = property.toLowerCase().replace(/^-(webkit|moz|ms|o)-/, '');
  for (const [pattern, family] of familyByPattern) if (pattern.test(name)) return family;
  return shorthandPrefixes.find((prefix) => name === prefix || name.startsWith(`${prefix}-`)) ?? name;
}

const groupingAtRule = /^@(media|supports|layer|container|starting-style|scope)\b/i;
const propertyName = /^(--)?-?[a-z][\w-]*$/i;

/** Whether a class name has a variant: a `:` outside brackets and parentheses (`sm:p-4`, not `[mask:none]`). */
export function hasVariant(name: string): boolean {
  let depth = 0;
  for (const c of name) {
    if (c === '[' || c === '(') depth++;
    else if (c === ']' || c === ')') depth--;
    else if (c === ':' && depth === 0) return true;
  }
  return false;
}

/** The families a sheet's rules set: by rules that may come from a class without a variant, and by the others. */
export interface DeclaredFamilies {
  base: Set<string>;
  variant: Set<string>;
}

/**
 * The property families that the rules of classes in `css` set. A rule counts
 * as one of a class with a variant only when every class its selectors name
 * has one (`dark:x` names `.dark` too, so counts as without). Rules nested in
 * a rule with a class count; theme variables on the root, and rules inside
 * keyframes, font faces and property registrations, do not.
 */
export function declaredFamilies(css: string): DeclaredFamilies {
  const families: DeclaredFamilies = { base: new Set(), variant: new Set() };
  // Per open block: the classes its selectors and those around it name, or null where its declarations style none.
  const blocks: (string[] | null)[] = [];
  scanCss(css, {
    open(head) {
      const parent = blocks.length === 0 ? [] : blocks.at(-1)!;
      if (parent === null) blocks.push(null);
      else if (head.startsWith('@')) blocks.push(groupingAtRule.test(head) ? parent : null);
      else {
        const classes = new Set(parent);
        addSelectorClasses(head, classes);
        blocks.push([...classes]);
      }
    },
    statement(text) {
      const classes = blocks.at(-1);
      const colon = text.indexOf(':');
      if (!classes?.length || colon <= 0) return;
      const property = text.slice(0, colon).trim();
      if (!propertyName.test(property)) return;
      (classes.every(hasVariant) ? families.variant : families.base).add(propertyFamily(property));
    },
    close: () => void blocks.pop(),
  });
  return families;
}

/**
 * The built classes' families, as the build hands them to the page:
 * `of[i]` are the indices in `families` of what the i-th name of the built
 * class list sets when compiled alone (none for a name that sets nothing).
 */
export interface BuiltClassFamilies {
  families: string[];
  of: number[][];
}

/** The table of the built classes' families, from what each one's rules set. */
export function builtClassFamilies(familiesOfEach: readonly Set<string>[]): BuiltClassFamilies {
  const index = new Map<string, number>();
  const of = familiesOfEach.map((set) =>
    [...set].map((family) => {
      let at = index.get(family);
      if (at === undefined) index.set(family, (at = index.size));
      return at;
    }),
  );
  return { families: [...index.keys()], of };
}

/**
 * The built classes to compile with the classes of `css` (a sheet of classes
 * the built sheet lacks, and perhaps of some built ones): those that compete
 * with a rule of the sheet and may come after it in a build of all of them,
 * followed on through the copies they add. Null where the sheet sets `all`:
 * every one.
 */
export function relatedBuiltClasses(table: BuiltClassFamilies, names: readonly string[], css: string): string[] | null {
  const touched = declaredFamilies(css);
  if (touched.base.has(everything) || touched.variant.has(everything)) return null;
  // Per family: the built classes without a variant that set it, and those with one.
  const setters = new Map<string, { base: number[]; variant: number[] }>();
  table.of.forEach((families, i) => {
    for (const at of families) {
      const family = table.families[at]!;
      let entry = setters.get(family);
      if (!entry) setters.set(family, (entry = { base: [], variant: [] }));
      (hasVariant(names[i]!) ? entry.variant : entry.base).push(i);
    }
  });
  const wanted = new Set<number>();
  const seen = { base: new Set<string>(), variant: new Set<string>() };
  const work: [string, boolean][] = [...[...touched.base].map((f): [string, boolean] => [f, true]), ...[...touched.variant].map((f): [string, boolean] => [f, false])];
  const touch = (family: string, byBase: boolean) => {
    if (seen.base.has(family) || (!byBase && seen.variant.has(family))) return;
    (byBase ? seen.base : seen.variant).add(family);
    const entry = setters.get(family);
    // A class without a variant comes before every one with a variant, so only these may come after the sheet's rule.
    for (const i of [...(entry?.variant ?? []), ...(byBase ? (entry?.base ?? []) : [])]) {
      if (wanted.has(i)) continue;
      wanted.add(i);
      const own = !hasVariant(names[i]!);
      for (const at of table.of[i]!) work.push([table.families[at]!, own]);
    }
  };
  for (let next = work.pop(); next; next = work.pop()) {
    touch(...next);
    // A built rule that sets `all` competes with everything.
    if (next[0] !== everything) touch(everything, next[1]);
  }
  return names.filter((_, i) => wanted.has(i));
}
