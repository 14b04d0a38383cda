// What a value reads from its context when it is resolved, where that can be
// told from the value alone: the paths of its placeholders, references and
// JsonLogic `var`s. A holder of the value may then resolve it again only when
// a value at one of those paths changed. Anything whose reads depend on more
// than its own text (an expression, a condition, a computed value, an asset,
// a JsonLogic operation that reads data another way) makes the answer null:
// such a value is resolved on every change of its context.

import { isRecord } from '../../client/base/json-record';
import { dynamicValueForm, logicRule, referencePath } from './dynamic-values';
import { isExpressionString, unescapeDollar } from './evaluate';
import { pathSegments, walkFrom } from './path';
import { templatePieces } from './templates';

/** The segments of one path into a context. */
export type ReadPath = readonly string[];

// JsonLogic operations that only combine the values of their arguments.
const combiningOperations: ReadonlySet<string> = new Set([
  '==', '===', '!=', '!==', '>', '>=', '<', '<=', '!!', '!', '%', 'in', 'cat', 'substr', '+', '*', '-', '/', 'min', 'max', 'merge', 'if', '?:', 'and', 'or',
]);

function textReads(text: string, reads: ReadPath[]): boolean {
  if (isExpressionString(text)) return false;
  const plain = unescapeDollar(text);
  if (plain.includes('config-asset:')) return false;
  if (!plain.includes('{{')) return true;
  for (const piece of templatePieces(plain)) {
    if (typeof piece === 'string' || piece.segments === null) continue;
    // "{{/}}" reads the whole context.
    if (piece.segments.length === 0) return false;
    reads.push(piece.segments);
  }
  return true;
}

function logicReads(rule: unknown, reads: ReadPath[]): boolean {
  if (Array.isArray(rule)) return rule.every((element) => logicReads(element, reads));
  if (!isRecord(rule)) return true;
  const keys = Object.keys(rule);
  // A record of other than one member is not an operation: the library hands it back as it is.
  if (keys.length !== 1) return true;
  const operation = keys[0]!;
  const args = Array.isArray(rule[operation]) ? (rule[operation] as unknown[]) : [rule[operation]];
  if (operation === 'var') {
    const [path, fallback] = args;
    if (typeof path !== 'string' || path === '') return false;
    reads.push(path.split('.'));
    return logicReads(fallback, reads);
  }
  return combiningOperations.has(operation) && args.every((arg) => logicReads(arg, reads));
}

function collectReads(value: unknown, reads: ReadPath[]): boolean {
  if (typeof value === 'string') return textReads(value, reads);
  if (typeof value !== 'object' || value === null) return true;
  if (Array.isArray(value)) return value.every((element) => collectReads(element, reads));
  switch (dynamicValueForm(value)) {
    case 'reference': {
      const segments = pathSegments(referencePath(value as Record<string, unknown>));
      if (segments !== null) reads.push(segments);
      return collectReads((value as Record<string, unknown>).fallback, reads);
    }
    case 'logic':
      return logicReads(logicRule(value as Record<string, unknown>), reads) && collectReads((value as Record<string, unknown>).fallback, reads);
    case 'conditional':
    case 'computed':
      return false;
    default:
      return Object.values(value).every((member) => collectReads(member, reads));
  }
}

/** Every path resolving `value` reads, or null when that cannot be told from the value alone. */
export function valueReads(value: unknown): ReadPath[] | null {
  const reads: ReadPath[] = [];
  return collectReads(value, reads) ? reads : null;
}

// A value found at a path is itself resolved when it is a text with a
// placeholder, an expression or an asset name, or holds values (a record or a
// list): it then reads more than the path, and counts as changed every time.
function settledValue(value: unknown): boolean {
  if (typeof value !== 'string') return typeof value !== 'object' || value === null;
  return !value.includes('{{') && !value.includes('config-asset:') && !isExpressionString(value);
}

/**
 * The values at `reads` in `context`: `last` itself when every one is the
 * same as in `last`, so that a holder sees no change; a new list otherwise.
 */
export function readValues(context: unknown, reads: readonly ReadPath[], last: readonly unknown[] | undefined): readonly unknown[] {
  const values = reads.map((segments) => walkFrom(context, segments, 0));
  if (last === undefined || last.length !== values.length || !values.every(settledValue)) return values;
  return values.every((value, at) => Object.is(value, last[at])) ? last : values;
}
