import { isFalseLike } from './validate-node';

/**
 * Class parts without the false-like ones: a single text part stays text,
 * anything else becomes the list of parts (class resolution flattens lists).
 */
export function mergeClasses(...parts: unknown[]): unknown {
  const kept = parts.filter((part) => !isFalseLike(part));
  return kept.length === 1 && typeof kept[0] === 'string' ? kept[0] : kept;
}
