// Paths into an evaluation context. References, expressions and templates all
// walk the same way; templates read JSON Pointers a little more leniently, so
// the parsing takes a mode and the walk is shared.

import { parsedCache } from './parsed-cache';

/** Absent: no value at the path (distinct from a found null). */
type Segments = readonly string[] | null;

export type PathMode = 'lookup' | 'template';

const lookupPaths = parsedCache<Segments>();
const templatePaths = parsedCache<Segments>();

function pointerSegments(path: string, skipEmpty: boolean): string[] {
  const segments: string[] = [];
  for (const raw of path.slice(1).split('/')) {
    if (skipEmpty && raw === '') continue;
    segments.push(raw.replaceAll('~1', '/').replaceAll('~0', '~'));
  }
  return segments;
}

function parsePath(path: string, mode: PathMode): Segments {
  const trimmed = path.trim();
  if (trimmed === '') return null;
  if (trimmed.startsWith('/')) return pointerSegments(trimmed, mode === 'template');
  const dotted = trimmed.startsWith('$.') ? trimmed.slice(2) : trimmed;
  if (mode === 'template' && dotted === '') return null;
  return dotted.split('.');
}

/** The segments of a path text (null when the path names nothing), parsed once per text. */
export function pathSegments(path: string, mode: PathMode = 'lookup'): Segments {
  const cache = mode === 'lookup' ? lookupPaths : templatePaths;
  let segments = cache.get(path);
  if (segments === undefined) {
    segments = parsePath(path, mode);
    cache.set(path, segments);
  }
  return segments;
}

const listIndex = /^(?:0|[1-9][0-9]*)$/;

/** One step down: an own member of a record, or a list's element or length. */
function step(value: unknown, segment: string): unknown {
  if (typeof value !== 'object' || value === null) return undefined;
  if (Array.isArray(value)) {
    if (segment === 'length') return value.length;
    return listIndex.test(segment) ? value[Number(segment)] : undefined;
  }
  // Own members only: configuration text never reaches inherited members such as "constructor".
  return Object.hasOwn(value, segment) ? (value as Record<string, unknown>)[segment] : undefined;
}

/** The value at already parsed segments, or undefined. */
export function walkSegments(context: unknown, segments: Segments): unknown {
  return segments === null ? undefined : walkFrom(context, segments, 0);
}

/** The value at the segments from `start` on, walked from `value` (what the earlier segments reached). */
export function walkFrom(value: unknown, segments: readonly string[], start: number): unknown {
  for (let i = start; i < segments.length; i++) {
    value = step(value, segments[i]!);
    if (value === undefined) return undefined;
  }
  return value;
}

/** The value at a dotted, "$."-prefixed or JSON Pointer path, or undefined when nothing is there. */
export function lookupPath(context: unknown, path: string): unknown {
  return walkSegments(context, pathSegments(path, 'lookup'));
}
