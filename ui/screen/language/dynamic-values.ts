// The four object forms of a dynamic value, tested in a fixed order; the
// first that fits wins. Note the opposite priorities inside the forms: "$ref"
// before "ref" and "$logic" before "logic", but "computed" before "$computed".

import { isRecord, ownValue, type JsonRecord } from '../../client/base/json-record';

export { isRecord };

/** What references, expressions, templates and JsonLogic `var` read from. */
export type EvaluationContext = JsonRecord;

export interface ConditionalValue {
  when: unknown;
  value?: unknown;
  fallback?: unknown;
}
export interface ReferenceValue {
  $ref?: unknown;
  ref?: unknown;
  fallback?: unknown;
}
export interface LogicValue {
  $logic?: unknown;
  logic?: unknown;
  fallback?: unknown;
}
export interface ComputedValue {
  computed?: unknown;
  $computed?: unknown;
  args?: unknown;
  fallback?: unknown;
}
export type DynamicValue = ConditionalValue | ReferenceValue | LogicValue | ComputedValue;

export type DynamicValueForm = 'conditional' | 'reference' | 'logic' | 'computed';

const has = Object.hasOwn;

/** The form a value takes, or null when it is no dynamic value. */
export function dynamicValueForm(value: unknown): DynamicValueForm | null {
  if (!isRecord(value)) return null;
  if (has(value, 'when') && (has(value, 'value') || has(value, 'fallback'))) return 'conditional';
  if (typeof ownValue(value, '$ref') === 'string' || typeof ownValue(value, 'ref') === 'string') return 'reference';
  if (has(value, '$logic') || has(value, 'logic')) return 'logic';
  if (typeof ownValue(value, 'computed') === 'string' || typeof ownValue(value, '$computed') === 'string') return 'computed';
  return null;
}

export const isDynamicValue = (value: unknown): value is DynamicValue => dynamicValueForm(value) !== null;
export const isConditionalValue = (value: unknown): value is ConditionalValue => dynamicValueForm(value) === 'conditional';
export const isReferenceValue = (value: unknown): value is ReferenceValue => dynamicValueForm(value) === 'reference';
export const isLogicValue = (value: unknown): value is LogicValue => dynamicValueForm(value) === 'logic';
export const isComputedValue = (value: unknown): value is ComputedValue => dynamicValueForm(value) === 'computed';

/** The path of a reference value: "$ref" when that is text, else "ref". */
export function referencePath(value: JsonRecord): string {
  const path = ownValue(value, '$ref');
  return typeof path === 'string' ? path : (ownValue(value, 'ref') as string);
}

/** The rule of a logic value: "$logic" when that holds a non-null value, else "logic". */
export function logicRule(value: JsonRecord): unknown {
  const rule = ownValue(value, '$logic');
  return rule !== undefined && rule !== null ? rule : ownValue(value, 'logic');
}

/** The function name of a computed value: "computed" when present and not null, else "$computed". */
export function computedName(value: JsonRecord): unknown {
  const name = ownValue(value, 'computed');
  return name !== undefined && name !== null ? name : ownValue(value, '$computed');
}
