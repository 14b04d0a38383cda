// Which built classes the run-time sheet must hold beside the new ones.
//
// The run-time sheet comes after the built one, so each of its rules beats
// every built rule. A built rule that sets what a new rule sets keeps its
// place against it only when the run-time sheet holds a copy of it, compiled
// with the new ones; and a copy beats the built rules that set what it sets,
// so those need copies as well, and so on. Built rules that share nothing with
// the sheet's rules may stay out of it: their copies would repeat declarations
// that no rule of the sheet competes with.
//
// Rules compete when they set the same property, or a shorthand and one of its
// parts. Properties are put into families that hold every such pair (padding
// with padding-inline, inset with top, white-space with text-wrap). Families
// may be wider than needed; a wider family only puts more copies in the sheet.
// The build joins the built classes into groups that share no family with each
// other; at run time the groups the new classes touch are compiled with them.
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

/**
 * The property families that the rules of classes in `css` set: rules nested
 * in a rule with a class count; theme variables on the root, and rules inside
 * keyframes, font faces and property registrations, do not.
 */
export function declaredFamilies(css: string): Set<string> {
  const families = new Set<string>();
  // Per open block: whether its declarations style elements of a class, or null where they style none.
  const blocks: (boolean | null)[] = [];
  scanCss(css, {
    open(head) {
      const parent = blocks.length === 0 ? false : blocks.at(-1)!;
      if (parent === null) blocks.push(null);
      else if (head.startsWith('@')) blocks.push(groupingAtRule.test(head) ? parent : null);
      else {
        const classes = new Set<string>();
        addSelectorClasses(head, classes);
        blocks.push(parent || classes.size > 0);
      }
    },
    statement(text) {
      const colon = text.indexOf(':');
      if (blocks.at(-1) !== true || colon <= 0) return;
      const property = text.slice(0, colon).trim();
      if (propertyName.test(property)) families.add(propertyFamily(property));
    },
    close: () => void blocks.pop(),
  });
  return families;
}

/**
 * Built classes in groups, as the build hands them to the page: `families[g]`
 * are the families of group g, and `groupOf[i]` is the group of the i-th name
 * of the built class list (-1 for a name that sets nothing when compiled).
 */
export interface BuiltClassGroups {
  families: string[][];
  groupOf: number[];
}

/** Joins the built classes, each given by the families its own rules set, into groups that share no family. */
export function groupBuiltClasses(familiesOfEach: readonly Set<string>[]): BuiltClassGroups {
  const root = new Map<string, string>();
  const find = (family: string): string => {
    let at = family;
    while (root.get(at) !== at) at = root.get(at)!;
    root.set(family, at);
    return at;
  };
  const join = (a: string, b: string) => root.set(find(b), find(a));
  for (const set of familiesOfEach) {
    for (const family of set) if (!root.has(family)) root.set(family, family);
    const [first, ...rest] = set;
    for (const family of rest) join(first!, family);
  }
  // A class that sets `all` competes with every rule.
  if (root.has(everything)) for (const family of root.keys()) join(everything, family);
  const groupIds = new Map<string, number>();
  const families: string[][] = [];
  for (const family of root.keys()) {
    const top = find(family);
    let id = groupIds.get(top);
    if (id === undefined) {
      groupIds.set(top, (id = families.length));
      families.push([]);
    }
    families[id]!.push(family);
  }
  const groupOf = familiesOfEach.map((set) => {
    const first = set.values().next().value;
    return first === undefined ? -1 : groupIds.get(find(first))!;
  });
  return { families, groupOf };
}

/**
 * The built classes to compile with the classes of `css` (a sheet of classes
 * the built sheet lacks, and perhaps of some built ones): every class of each
 * group that shares a family with them. Null where they set `all`: every one.
 */
export function relatedBuiltClasses(groups: BuiltClassGroups, names: readonly string[], css: string): string[] | null {
  const touched = declaredFamilies(css);
  if (touched.has(everything)) return null;
  const wanted = new Set<number>();
  groups.families.forEach((families, id) => {
    if (families.some((family) => touched.has(family))) wanted.add(id);
  });
  return names.filter((_, i) => wanted.has(groups.groupOf[i]!));
}
