// How the values inside screen actions are resolved, and how authentication
// joins the parameters that leave the screen.

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import { evaluateExpression, isDynamicValue, isExpressionString, resolveValue } from '../language';

/** The one-key records that count as JsonLogic rules inside screen actions. */
export const logicOperators: readonly string[] = [
  '!', '!!', '!=', '!==', '%', '*', '+', '-', '/', '<', '<=', '==', '===', '>', '>=',
  'and', 'cat', 'if', 'in', 'log', 'max', 'merge', 'min', 'missing', 'missing_some', 'or', 'substr', 'var',
];

function isLogicRule(value: unknown): boolean {
  if (!isRecord(value)) return false;
  const keys = Object.keys(value);
  return keys.length === 1 && logicOperators.includes(keys[0]!);
}

/**
 * An expression text or a logic rule is evaluated, a dynamic value resolved,
 * anything else answered as it is ("$$" texts included).
 */
export function resolveActionValue(value: unknown, context: JsonRecord): unknown {
  if ((typeof value === 'string' && isExpressionString(value)) || isLogicRule(value)) {
    return evaluateExpression(value, context);
  }
  if (isDynamicValue(value)) return resolveValue(value, context);
  return value;
}

/** Each entry resolved, then reduced to a scalar: lists, records and undefined become null. */
export function resolveActionParams(params: unknown, context: JsonRecord): JsonRecord {
  const resolved: JsonRecord = {};
  if (!isRecord(params)) return resolved;
  for (const [key, value] of Object.entries(params)) {
    const v = resolveActionValue(value, context);
    resolved[key] = v === null || typeof v === 'string' || typeof v === 'number' || typeof v === 'boolean' ? v : null;
  }
  return resolved;
}

/** Adds `auth` and `authContext`: the global `authContext` when it is a record, else the whole global record. */
export function withAuthParams(params: JsonRecord, context: JsonRecord): JsonRecord {
  const global = isRecord(context.global) ? context.global : {};
  const auth = isRecord(global.authContext) ? global.authContext : global;
  return { ...params, auth, authContext: auth };
}

/** Pushes the route when the path differs, then always tells the shell with a "popstate" event. */
export function navigateTo(route: string): void {
  if (typeof window === 'undefined') return;
  if (window.location.pathname + window.location.search !== route && window.location.pathname !== route) {
    window.history.pushState({}, '', route);
  }
  window.dispatchEvent(new PopStateEvent('popstate', { state: {} }));
}
