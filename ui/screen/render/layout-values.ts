// What the layout renderers compute: the layout context, the owner a failed
// layout is reported for, and the deep resolution of a layout known only at
// run time (DynamicLayout).

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import {
  buildEvaluationContext,
  evaluateExpression,
  interpolateTemplate,
  isDynamicValue,
  isExpressionString,
  resolveValue,
  unescapeDollar,
  ExpressionError,
  type EvaluationContext,
} from '../language';

export function layoutContext(params: JsonRecord, local: JsonRecord, global: JsonRecord | undefined): EvaluationContext {
  return buildEvaluationContext({ params, state: local, global });
}

/** The screen a layout belongs to: the last of the stack, else "layout". */
export function layoutOwner(screenStack: readonly string[]): string {
  return screenStack.length > 0 ? screenStack[screenStack.length - 1]! : 'layout';
}

// Deep enough for any hand-written layout; a value that keeps resolving to
// itself stops here instead of looping.
const maxDepth = 256;

/** Every value of a layout node resolved against the context, before the node is transformed. */
export function resolveLayoutDeep(value: unknown, context: EvaluationContext, depth = 0): unknown {
  if (depth > maxDepth) throw new ExpressionError('Layout value refers to itself too deeply to be resolved.');
  if (typeof value === 'string') {
    if (isExpressionString(value)) return resolveLayoutDeep(evaluateExpression(value, context), context, depth + 1);
    return interpolateTemplate(unescapeDollar(value), context);
  }
  if (typeof value !== 'object' || value === null) return value;
  if (Array.isArray(value)) return value.map((element) => resolveLayoutDeep(element, context, depth + 1));
  if (isDynamicValue(value)) {
    const result = resolveValue(value, context);
    return result === value ? result : resolveLayoutDeep(result, context, depth + 1);
  }
  if (isRecord(value)) {
    const out: JsonRecord = {};
    for (const key of Object.keys(value)) out[key] = resolveLayoutDeep(value[key], context, depth + 1);
    return out;
  }
  return value;
}
