// Whether an element node shows and with which attributes, for both ways a
// tree is drawn: it shows while its condition passes and its props resolve,
// and carries only the safe ones of those props.

import type { EvaluationContext } from '../language';
import type { PropsResult } from './node-props';
import { whenPasses } from './node-visibility';
import { safeElementAttributes } from './safe-attributes';

export type ElementAttributes = Record<string, unknown>;

/** The attributes of resolved props, or null when they failed and the element stays out. */
export function elementAttributes(resolved: PropsResult): ElementAttributes | null {
  return resolved.ok ? safeElementAttributes(resolved.props) : null;
}

/** The attributes of an element shown under `when` with the props `resolve` gives, or null while it is hidden. */
export function elementView(when: unknown, context: EvaluationContext, resolve: () => PropsResult): ElementAttributes | null {
  if (!whenPasses(when, context)) return null;
  return elementAttributes(resolve());
}
