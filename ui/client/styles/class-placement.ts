// Puts the utilities of a compiled run-time sheet into the built sheet's own
// utilities layer, each where one build of all classes would have it (see
// class-order.ts); the rest of the compiled sheet (theme values, registered
// properties) stays in the run-time style element. A page without a built
// utilities layer (tests, a page without the app's sheet) keeps the whole
// compiled sheet in the style element.

import { conflictingBuiltClasses, physicalLonghands, placeRuntimeRules, type BuiltRule, type CompiledRule } from './class-order';
import { addSelectorClasses } from './css-class-names';

export interface RuntimeRulePlacer {
  /**
   * Moves the utilities of the sheet in `style` among the built ones; answers
   * the built classes that set a property a run-time class sets and that the
   * compiled sheet lacks, which the compiler must see to order them.
   */
  place(style: HTMLStyleElement): string[];
}

type GroupRule = CSSRule & { cssRules?: CSSRuleList; name?: string; insertRule?: (rule: string, index: number) => number; deleteRule?: (index: number) => void };
type StyleRule = CSSRule & { selectorText?: string; style?: CSSStyleDeclaration; cssRules?: CSSRuleList };

const isUtilitiesBlock = (rule: CSSRule): rule is GroupRule & { cssRules: CSSRuleList } =>
  (rule as GroupRule).name === 'utilities' && (rule as GroupRule).cssRules !== undefined && typeof (rule as GroupRule).insertRule === 'function';

function utilitiesBlock(sheet: CSSStyleSheet | null | undefined): (GroupRule & { cssRules: CSSRuleList }) | null {
  if (!sheet) return null;
  let rules: CSSRuleList;
  try {
    rules = sheet.cssRules;
  } catch {
    return null;
  }
  for (const rule of Array.from(rules)) if (isUtilitiesBlock(rule) && rule.cssRules.length > 0) return rule;
  return null;
}

/** The first class of each selector of a selector list (commas inside brackets do not part selectors). */
function selectorHeads(selector: string): string[] {
  const heads: string[] = [];
  let depth = 0;
  let start = 0;
  const take = (part: string) => {
    const found = new Set<string>();
    addSelectorClasses(part, found);
    const first = found.values().next();
    if (!first.done) heads.push(first.value);
  };
  for (let i = 0; i < selector.length; i++) {
    const c = selector[i];
    if (c === '\\') i++;
    else if (c === '(' || c === '[') depth++;
    else if (c === ')' || c === ']') depth--;
    else if (c === ',' && depth === 0) {
      take(selector.slice(start, i));
      start = i + 1;
    }
  }
  take(selector.slice(start));
  return heads;
}

/** The selector heads and physical longhands of a rule and the rules inside it. */
function describe(rule: CSSRule, heads: string[], properties: Set<string>): void {
  const style = (rule as StyleRule).style;
  if (style) for (let i = 0; i < style.length; i++) for (const name of physicalLonghands(style[i]!)) properties.add(name);
  const selector = (rule as StyleRule).selectorText;
  if (typeof selector === 'string' && heads.length === 0) heads.push(...selectorHeads(selector));
  const inner = (rule as StyleRule).cssRules;
  if (inner) for (const child of Array.from(inner)) describe(child, heads, properties);
}

function describedRules(block: GroupRule & { cssRules: CSSRuleList }): { heads: string[]; properties: Set<string>; text: string }[] {
  return Array.from(block.cssRules, (rule) => {
    const heads: string[] = [];
    const properties = new Set<string>();
    describe(rule, heads, properties);
    return { heads, properties, text: rule.cssText };
  });
}

export function createRuntimeRulePlacer(doc: Document, builtClasses: () => ReadonlySet<string>): RuntimeRulePlacer {
  let layer: (GroupRule & { cssRules: CSSRuleList }) | null | undefined;
  // The built layer's own rules, described once before anything was put among them.
  let built: BuiltRule[] = [];
  const inserted = new Set<CSSRule>();

  function builtLayer(own: HTMLStyleElement): typeof layer {
    if (layer !== undefined) return layer;
    layer = null;
    // The last built sheet, should there be two: its rules are the ones that win.
    for (const sheet of Array.from(doc.styleSheets)) {
      if (sheet.ownerNode === own) continue;
      layer = utilitiesBlock(sheet) ?? layer;
    }
    if (layer !== null) built = describedRules(layer).map(({ heads, properties }) => ({ classes: heads, properties }));
    return layer;
  }

  return {
    place(style) {
      const target = builtLayer(style);
      const sheet = style.sheet;
      const own = utilitiesBlock(sheet);
      if (!target || !sheet || own === null) return [];
      const compiled: CompiledRule[] = describedRules(own).flatMap(({ heads, properties, text }) =>
        heads.length > 0 ? [{ candidate: heads[0]!, properties, text }] : [],
      );
      // Its rules apply from the built layer only.
      sheet.deleteRule(Array.from(sheet.cssRules).indexOf(own));

      const known = builtClasses();
      const isBuilt = (name: string) => known.has(name);
      const runtime = compiled.filter((rule) => !isBuilt(rule.candidate));
      const present = new Set(compiled.map((rule) => rule.candidate));
      const missing = [...conflictingBuiltClasses(built, runtime)].filter((name) => !present.has(name));

      // Back to the built rules alone, then every run-time rule in its place, from the end so the places hold.
      for (let i = target.cssRules.length - 1; i >= 0; i--) if (inserted.has(target.cssRules[i]!)) target.deleteRule!(i);
      inserted.clear();
      const placements = placeRuntimeRules(built, compiled, isBuilt);
      for (let i = placements.length - 1; i >= 0; i--) {
        const { before, text } = placements[i]!;
        try {
          target.insertRule!(text, before);
          inserted.add(target.cssRules[before]!);
        } catch (error) {
          console.error('[orvex] a run-time class rule could not be placed:', error);
        }
      }
      return missing;
    },
  };
}
