// JsonLogic rules exactly as the published library applies them: nothing is
// added to its operations, so a rule can only compute over data, never call it.

import jsonLogic, { type RulesLogic } from 'json-logic-js';

/** The rule applied with `data`; fails as the library fails (an unknown operation, for one). */
export function applyLogic(rule: unknown, data: unknown): unknown {
  const result: unknown = jsonLogic.apply(rule as RulesLogic, data);
  // The library's "var" also walks inherited members ("constructor"); what it
  // finds there is page code, not a value a screen may hold.
  if (typeof result === 'function') throw new TypeError('A JsonLogic rule reached a function, which is not a value.');
  return result;
}
