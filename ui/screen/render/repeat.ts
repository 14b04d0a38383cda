// Repeated nodes: the items of a `forEach`, the parameters of each item and
// its key, which always carries the position so equal key values stay apart.

import type { JsonRecord } from '../../client/base/json-record';
import { evaluateExpression, isExpressionString, resolvePropText, type EvaluationContext } from '../language';
import type { RepeatRenderNode } from '../layout';
import { consolePrefix } from '../../client/base/page-names';
import { entriesOver } from './live-context';
import type { RepeatShare } from './repeat-budget';

/** The items to repeat over; anything but an array gives none. */
export function repeatItems(forEach: RepeatRenderNode['forEach'], context: EvaluationContext): readonly unknown[] {
  const items = evaluateExpression(forEach.items, context);
  return Array.isArray(items) ? items : [];
}

/** An item's own params entries: the item and its position, under the repeat's names and the fixed ones. */
export function itemEntries(forEach: RepeatRenderNode['forEach'], item: unknown, index: number): JsonRecord {
  // The usual names need no computed keys: the same record, its keys in the same order.
  if (forEach.as === 'item' && forEach.index === 'index') return { item, index, slide_number: index + 1, is_selected: false, $item: item, $index: index };
  return {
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

export interface RepeatEntry {
  key: string | number;
  /** The item's own params entries, without the repeat's params. */
  entries: JsonRecord;
}

/**
 * The items of a repeat with their own params entries and keys; `scopeOf`
 * gives the params record a key is evaluated against. A failing items or key
 * expression goes to the console (no items; the position as key).
 */
export function repeatEntries(forEach: RepeatRenderNode['forEach'], context: EvaluationContext, scopeOf: (entries: JsonRecord) => JsonRecord): RepeatEntry[] {
  let items: readonly unknown[];
  try {
    items = repeatItems(forEach, context);
  } catch (error) {
    console.error(`${consolePrefix} repeat items could not be evaluated:`, error);
    items = [];
  }
  return items.map((item, index) => {
    const entries = itemEntries(forEach, item, index);
    let key: string | number = index;
    if (forEach.key !== undefined) {
      try {
        key = repeatKey(forEach, scopeOf(entries), index);
      } catch (error) {
        console.error(`${consolePrefix} repeat key could not be evaluated:`, error);
      }
    }
    return { key, entries };
  });
}

/** The entries a repeat draws now: its items under `params`, cut to the repeat's share of what its screen may draw. */
export function drawnEntries(node: RepeatRenderNode, context: EvaluationContext, params: JsonRecord, share: RepeatShare): RepeatEntry[] {
  const entries = repeatEntries(node.forEach, context, (own) => entriesOver(params, { own }));
  entries.length = share.resize(entries.length);
  return entries;
}
