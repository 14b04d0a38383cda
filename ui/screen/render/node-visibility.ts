// Whether a node is shown: no condition, or one of the "no condition" values,
// shows it; anything else is evaluated, a failure counting as false.

import { evaluateCondition, type EvaluationContext } from '../language';

export function hasNoCondition(when: unknown): boolean {
  return when === undefined || when === null || when === false || when === 0 || when === '';
}

export function whenPasses(when: unknown, context: EvaluationContext): boolean {
  return hasNoCondition(when) || evaluateCondition(when, context);
}
