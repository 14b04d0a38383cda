// Resolving dynamic values and evaluating expressions and conditions. The two
// call each other (a conditional value's `when` is a condition, a named
// condition may be a dynamic value), so they live together and carry one
// guard: the names of the conditions being evaluated, which stops a condition
// that names itself, directly or through others.

import { isRecord, ownValue } from '../../client/base/json-record';
import { callComputedFunction, isComputedFunction } from './computed';
import { compileExpression, type ConditionGuard, type Reference } from './compile';
import { computedName, dynamicValueForm, logicRule, referencePath, type EvaluationContext } from './dynamic-values';
import { ExpressionError } from './expression-error';
import { applyLogic } from './json-logic';
import { isTruthy } from './operators';
import { lookupPath, walkSegments } from './path';
import { maxValueDepth } from './text';

const noConditions: ConditionGuard = [];

/** A text that is an expression: it begins with "$" but not with "$$". */
export function isExpressionString(value: unknown): value is string {
  return typeof value === 'string' && value.charCodeAt(0) === 36 /* $ */ && value.charCodeAt(1) !== 36;
}

/** A leading "$$" stands for a literal "$". */
export function unescapeDollar(text: string): string {
  return text.startsWith('$$') ? text.slice(1) : text;
}

function readReference(reference: Reference, context: unknown, guard: ConditionGuard): unknown {
  const conditions = isRecord(context) ? ownValue(context, 'conditions') : undefined;
  if (isRecord(conditions) && Object.hasOwn(conditions, reference.name)) {
    return evaluateNamedCondition(reference.name, conditions[reference.name], context, guard);
  }
  return walkSegments(context, reference.segments);
}

function evaluateNamedCondition(name: string, definition: unknown, context: unknown, guard: ConditionGuard): unknown {
  if (guard.includes(name)) throw new ExpressionError(`Recursive condition "${name}".`);
  const inner = [...guard, name];
  if (typeof definition === 'string') {
    // Plain text is its own value; a "$$" text keeps both dollars here.
    return isExpressionString(definition) ? compileExpression(definition.slice(1))(context, inner, readReference) : definition;
  }
  if (dynamicValueForm(definition) !== null) return resolveGuarded(definition, context, inner, 0);
  return applyLogic(definition, context);
}

function evaluateGuarded(value: unknown, context: unknown, guard: ConditionGuard): unknown {
  if (typeof value === 'string') {
    return isExpressionString(value) ? compileExpression(value.slice(1))(context, guard, readReference) : unescapeDollar(value);
  }
  if (typeof value !== 'object' || value === null) return value;
  if (isRecord(value)) {
    const keys = Object.keys(value);
    if (keys.length === 1 && keys[0] === '!!') {
      const operand = value['!!'];
      return isTruthy(evaluateGuarded(Array.isArray(operand) ? operand[0] : operand, context, guard));
    }
    if (dynamicValueForm(value) !== null) return resolveGuarded(value, context, guard, 0);
  }
  return applyLogic(value, context);
}

function conditionGuarded(value: unknown, context: unknown, guard: ConditionGuard): boolean {
  try {
    return isTruthy(evaluateGuarded(value, context, guard));
  } catch {
    return false;
  }
}

/** `depth` counts the lists and values the resolution went through; past `maxValueDepth` a list stays as it is and a dynamic value gives its fallback. */
function resolveGuarded(value: unknown, context: unknown, guard: ConditionGuard, depth: number): unknown {
  const deeper = depth + 1;
  if (Array.isArray(value)) return deeper > maxValueDepth ? value : value.map((element) => resolveGuarded(element, context, guard, deeper));
  const form = dynamicValueForm(value);
  if (form === null) return value;
  const record = value as Record<string, unknown>;
  const fallback = ownValue(record, 'fallback');
  if (deeper > maxValueDepth) return fallback;
  switch (form) {
    case 'conditional':
      return conditionGuarded(record.when, context, guard)
        ? resolveGuarded(ownValue(record, 'value'), context, guard, deeper)
        : resolveGuarded(fallback, context, guard, deeper);
    case 'reference': {
      const found = lookupPath(context, referencePath(record));
      return found === undefined ? fallback : found;
    }
    case 'logic':
      try {
        return applyLogic(logicRule(record), context);
      } catch {
        return fallback;
      }
    case 'computed': {
      const name = computedName(record);
      const args = Object.hasOwn(record, 'args') ? record.args : [];
      if (!isComputedFunction(name) || !Array.isArray(args)) return fallback;
      try {
        return callComputedFunction(
          name,
          args.map((arg) => resolveGuarded(arg, context, guard, deeper)),
        );
      } catch {
        return fallback;
      }
    }
  }
}

/**
 * A value worked out against a context: conditional, reference, logic and
 * computed values are resolved, lists element by element, anything else is
 * returned as it is. Never fails: failures give the value's `fallback`.
 */
export function resolveValue(value: unknown, context: EvaluationContext): unknown {
  return resolveGuarded(value, context, noConditions, 0);
}

/**
 * The value of an expression text, of a "!!" record, of a dynamic value or of
 * a JsonLogic rule; other texts lose a leading "$" of "$$", other values are
 * their own. Fails with the expression's error.
 */
export function evaluateExpression(value: unknown, context: EvaluationContext): unknown {
  return evaluateGuarded(value, context, noConditions);
}

/** The truthiness of `evaluateExpression`; any failure counts as false. */
export function evaluateCondition(value: unknown, context: EvaluationContext): boolean {
  return conditionGuarded(value, context, noConditions);
}
