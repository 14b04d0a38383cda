// JsonLogic rules exactly as the published library applies them: nothing is
// added to its operations, so a rule can only compute over data, never call it.

import jsonLogic, { type RulesLogic } from 'json-logic-js';

/** The rule applied with `data`; fails as the library fails (an unknown operation, for one). */
export function applyLogic(rule: unknown, data: unknown): unknown {
  return jsonLogic.apply(rule as RulesLogic, data);
}
