// Where the rules of run-time classes go among the built sheet's rules, so
// that every mix of built and run-time classes on one element styles it as
// one Tailwind build of all of them would. Tailwind orders its utilities
// (variants, then properties), and on one element the later of two rules that
// set the same property wins: a run-time rule appended after the whole built
// sheet would beat every built one (`p-[10px] px-4` would pad 10px where one
// build pads 16px).
//
// The compiler is handed the run-time classes together with the built classes
// that set a property some run-time class sets. Its output is then in one
// build's order for exactly the rules that can meet on an element, and each
// run-time rule goes right after the last built rule that comes before it
// there. Rules that set no common property cannot outrank each other, so
// their relative place does not matter.

/** Sides a logical name may stand for, whatever the writing mode. */
const logicalSides: readonly [string, readonly string[]][] = [
  ['inline-start', ['left', 'right']],
  ['inline-end', ['left', 'right']],
  ['block-start', ['top', 'bottom']],
  ['block-end', ['top', 'bottom']],
  ['inline', ['left', 'right']],
  ['block', ['top', 'bottom']],
];

const corners = ['top-left', 'top-right', 'bottom-left', 'bottom-right'];

/**
 * The physical longhands a longhand may set: a logical side stands for both
 * sides it may mean, a logical size for the physical one, so two rules that
 * can set the same thing always share a name.
 */
export function physicalLonghands(property: string): string[] {
  if (property.startsWith('--')) return [property];
  let name = property.toLowerCase().replace(/^-(webkit|moz|ms)-/, '');
  name = name.replace(/(^|-)inline-size$/, '$1width').replace(/(^|-)block-size$/, '$1height');
  if (/^border-(start|end)-(start|end)-radius$/.test(name)) return corners.map((corner) => `border-${corner}-radius`);
  for (const [logical, sides] of logicalSides) {
    const at = name.indexOf(logical);
    if (at < 0 || (at > 0 && name[at - 1] !== '-')) continue;
    const end = at + logical.length;
    if (end < name.length && name[end] !== '-') continue;
    return sides.map((side) => (name.slice(0, at) + side + name.slice(end)).replace(/^inset-/, ''));
  }
  return [name];
}

/** One top-level rule of the built utilities layer. */
export interface BuiltRule {
  /** The classes it styles: the first class of each selector in its list. */
  readonly classes: readonly string[];
  /** The physical longhands it sets, nested rules included. */
  readonly properties: ReadonlySet<string>;
}

/** One top-level rule of the compiler's utilities layer, in the compiler's order. */
export interface CompiledRule {
  readonly candidate: string;
  readonly text: string;
  readonly properties: ReadonlySet<string>;
}

/** The built classes that set a property one of `runtime` sets. */
export function conflictingBuiltClasses(built: readonly BuiltRule[], runtime: readonly CompiledRule[]): Set<string> {
  const wanted = new Set<string>();
  for (const rule of runtime) for (const property of rule.properties) wanted.add(property);
  const classes = new Set<string>();
  for (const rule of built) {
    for (const property of rule.properties) {
      if (!wanted.has(property)) continue;
      for (const name of rule.classes) classes.add(name);
      break;
    }
  }
  return classes;
}

/** A run-time rule and the built rule it goes before (the layer's length: at the end). */
export interface Placement {
  readonly before: number;
  readonly text: string;
}

/**
 * Where each run-time rule of `compiled` goes: right after the last rule of
 * the built class that comes before it in the compiler's order, at the start
 * when none does. Rules for one place keep the compiler's order.
 */
export function placeRuntimeRules(built: readonly BuiltRule[], compiled: readonly CompiledRule[], isBuilt: (name: string) => boolean): Placement[] {
  const lastRule = new Map<string, number>();
  built.forEach((rule, index) => {
    for (const name of rule.classes) lastRule.set(name, index);
  });
  const placements: Placement[] = [];
  let before = 0;
  for (const rule of compiled) {
    if (isBuilt(rule.candidate)) {
      const last = lastRule.get(rule.candidate);
      if (last !== undefined) before = Math.max(before, last + 1);
    } else {
      placements.push({ before, text: rule.text });
    }
  }
  return placements;
}
