// How every evaluation context is layered, written once: some parts are
// spread in a fixed order so that later ones hide earlier keys of the same
// name (a state key hides a parameter), and some are also kept whole under
// named members, which hide every spread key. The copying form below and the
// live forms of the renderer (screen/render/live-context.ts) both read this
// description, so they cannot disagree on what a name means.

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

export type ContextPart = 'params' | 'action' | 'state' | 'global';

/** The parts whose keys a context spreads, first to last: a later part hides an earlier one's key. */
export const spreadParts: readonly ContextPart[] = ['params', 'action', 'state'];

/** The members that name a whole part, in the order they are listed; a part that is not there gives no member. */
export const partMembers: readonly (readonly [string, ContextPart])[] = [
  ['params', 'params'],
  ['$params', 'params'],
  ['state', 'state'],
  ['$state', 'state'],
  ['global', 'global'],
  ['$global', 'global'],
];

const partOfMember = new Map(partMembers);

/** The part a member name stands for, if it names one. */
export function memberPart(name: string): ContextPart | undefined {
  return partOfMember.get(name);
}

// Spreads define members, so a key such as "__proto__" in data stays a plain member.
export function buildEvaluationContext(parts: EvaluationContextParts): EvaluationContext {
  let context: EvaluationContext = {};
  for (const part of spreadParts) if (parts[part] !== undefined) context = { ...context, ...parts[part] };
  for (const [name, part] of partMembers) if (parts[part] !== undefined) context[name] = parts[part];
  return parts.named === undefined ? context : { ...context, ...parts.named };
}
