// How a node's values are worked out against its context: props, handler
// values and class lists. Texts stay texts; nothing here makes markup.

import { isRecord } from '../../client/base/json-record';
import {
  evaluateExpression,
  isConditionalValue,
  isDynamicValue,
  isExpressionString,
  resolvePropText,
  resolveValue,
  ExpressionError,
  type EvaluationContext,
} from '../language';

// A conditional value may give another one; nesting deeper than this fails
// instead of running the stack out.
const maxResolveDepth = 64;

/** A prop or handler value resolved against the node context. Fails on an expression that cannot be evaluated. */
export function resolveNodeValue(value: unknown, context: EvaluationContext): unknown {
  return resolveAt(value, context, 0);
}

function resolveAt(value: unknown, context: EvaluationContext, depth: number): unknown {
  if (depth > maxResolveDepth) throw new ExpressionError('Value refers to itself too deeply to be resolved.');
  if (typeof value === 'string') return resolveText(value, context);
  if (typeof value !== 'object' || value === null) return value;
  if (Array.isArray(value)) return value.map((element) => resolveAt(element, context, depth + 1));
  if (isConditionalValue(value)) return resolveAt(resolveValue(value, context), context, depth + 1);
  // What a reference, logic or computed value reads out of the context is
  // data (typed text, a service's records): it is used as it stands, never
  // evaluated again as an expression or template.
  if (isDynamicValue(value)) return resolveValue(value, context);
  if (isRecord(value)) {
    const out: Record<string, unknown> = {};
    for (const key of Object.keys(value)) out[key] = resolveAt(value[key], context, depth + 1);
    return out;
  }
  return value;
}

function resolveText(text: string, context: EvaluationContext): unknown {
  if (isExpressionString(text)) {
    return evaluateExpression(text, context);
  }
  return resolvePropText(text, context);
}

function collectClassParts(value: unknown, context: EvaluationContext, parts: string[]): void {
  if (Array.isArray(value)) {
    for (const element of value) collectClassParts(element, context, parts);
    return;
  }
  const resolved = typeof value === 'string' ? resolveText(value, context) : resolveNodeValue(value, context);
  if (Array.isArray(resolved)) {
    for (const element of resolved.flat(Infinity)) if (typeof element === 'string' && element !== '') parts.push(element);
  } else if (typeof resolved === 'string' && resolved !== '') {
    parts.push(resolved);
  }
}

/** A `class` value as one text of its non-empty parts; undefined when none is left. */
export function resolveClassValue(value: unknown, context: EvaluationContext): string | undefined {
  const parts: string[] = [];
  collectClassParts(value, context, parts);
  return parts.length > 0 ? parts.join(' ') : undefined;
}

/** Which props a component takes and how each resolves; an element node has no such list. */
export interface PropCatalogue {
  props(key: string): readonly string[];
  resolution(key: string, prop: string): 'now' | 'defer';
}

/**
 * The props of a component node that its catalogue key accepts; every other
 * one goes to the console once, here, rather than on every resolution.
 */
export function supportedProps(component: string, props: Readonly<Record<string, unknown>>, catalogue: PropCatalogue): Record<string, unknown> {
  const accepted = new Set(catalogue.props(component));
  const kept: Record<string, unknown> = {};
  for (const key of Object.keys(props)) {
    if (accepted.has(key)) kept[key] = props[key];
    else console.error(`Unsupported prop "${key}" for component "${component}".`);
  }
  return kept;
}

/**
 * Resolves every prop: `class` by its own rule, "defer" props of a component
 * passed as written, the rest through `resolveNodeValue`; undefined results
 * are left out. `component` is undefined for an element node.
 */
export function resolveComponentProps(
  props: Readonly<Record<string, unknown>>,
  context: EvaluationContext,
  component?: string,
  catalogue?: PropCatalogue,
): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const key of Object.keys(props)) {
    const raw = props[key];
    let value: unknown;
    if (component !== undefined && catalogue?.resolution(component, key) === 'defer') value = raw;
    else if (key === 'class') value = resolveClassValue(raw, context);
    else value = resolveNodeValue(raw, context);
    if (value !== undefined) out[key] = value;
  }
  return out;
}

/** Whether a value can resolve differently in another context: expressions, placeholders, assets, dynamic values. */
export function dependsOnContext(value: unknown): boolean {
  if (typeof value === 'string') return value.includes('{{') || value.includes('config-asset:') || isExpressionString(value);
  if (typeof value !== 'object' || value === null) return false;
  if (Array.isArray(value)) return value.some(dependsOnContext);
  if (isDynamicValue(value)) return true;
  return isRecord(value) && Object.keys(value).some((key) => dependsOnContext(value[key]));
}
