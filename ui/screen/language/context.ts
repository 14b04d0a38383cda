// The core every evaluation context is built from, laid in a fixed order so
// that later members replace earlier ones of the same name: a state key hides
// a parameter, and the named members hide both.

import type { JsonRecord } from '../../client/base/json-record';
import type { EvaluationContext } from './dynamic-values';

export interface EvaluationContextParts {
  /** Spread first, and also kept whole under `params` and `$params`. */
  params: JsonRecord;
  /** Action and effect contexts only: `event`, and `payload` for host events. */
  action?: JsonRecord;
  /** The screen's own state, spread after the params and kept under `state` and `$state`. */
  state: JsonRecord;
  /** Under `global` and `$global`; left out when undefined. */
  global?: JsonRecord;
  /** Further named members (`app`, `shell`, `conditions`, repeat names ...), laid last. */
  named?: JsonRecord;
}

// Spreads define members, so a key such as "__proto__" in data stays a plain member.
export function buildEvaluationContext(parts: EvaluationContextParts): EvaluationContext {
  const { params, action, state, global, named } = parts;
  const context: EvaluationContext = {
    ...params,
    ...action,
    ...state,
    params,
    $params: params,
    state,
    $state: state,
  };
  if (global !== undefined) {
    context.global = global;
    context.$global = global;
  }
  return named === undefined ? context : { ...context, ...named };
}
