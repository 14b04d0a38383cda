// Repeated nodes: the items of a `forEach`, the parameters of each item and
// its key, which always carries the position so equal key values stay apart.

import type { JsonRecord } from '../../client/base/json-record';
import { evaluateExpression, isExpressionString, resolvePropText, type EvaluationContext } from '../language';
import type { RepeatRenderNode } from '../layout';

/** The items to repeat over; anything but an array gives none. */
export function repeatItems(forEach: RepeatRenderNode['forEach'], context: EvaluationContext): readonly unknown[] {
  const items = evaluateExpression(forEach.items, context);
  return Array.isArray(items) ? items : [];
}

export function repeatParams(forEach: RepeatRenderNode['forEach'], params: JsonRecord, item: unknown, index: number): JsonRecord {
  return {
    ...params,
    [forEach.as]: item,
    [forEach.index]: index,
    item,
    index,
    slide_number: index + 1,
    is_selected: false,
    $item: item,
    $index: index,
  };
}

/** The key of one item: the evaluated `forEach.key`, a colon and the position; the position alone without one. */
export function repeatKey(forEach: RepeatRenderNode['forEach'], itemParams: JsonRecord, index: number): string | number {
  const key = forEach.key;
  if (key === undefined) return index;
  let value: unknown;
  if (typeof key === 'string') value = isExpressionString(key) ? evaluateExpression(key, itemParams) : resolvePropText(key, itemParams);
  else value = evaluateExpression(key, itemParams);
  return typeof value === 'string' || typeof value === 'number' ? `${value}:${index}` : index;
}
