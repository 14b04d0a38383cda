// An effect node runs its actions when the value it watches changes. The
// tracker keeps the last comparison text; the node feeds it each new context.

import { serializeEffectValue } from '../runtime';

export interface EffectTracker {
  /** Given the comparison text now, whether the actions should run. */
  observe(text: string): boolean;
}

export function createEffectTracker(immediate: boolean): EffectTracker {
  let seen = false;
  let last = '';
  return {
    observe(text) {
      if (!seen) {
        seen = true;
        last = text;
        return immediate;
      }
      if (text === last) return false;
      last = text;
      return true;
    },
  };
}

/** The text a watched value is compared by. */
export const effectComparisonText = serializeEffectValue;
