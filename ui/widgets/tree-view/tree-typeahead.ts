// Typing letters on a focused row jumps to the next row whose label starts
// with what was typed; the typed text is forgotten after a short pause.

import { visibleFrom, type Expanded, type TreeEntry, type TreeModel } from './tree-model';

export const typeaheadLetter = /^[a-zA-Z]$/;

export class Typeahead {
  #typed = '';
  #timer: ReturnType<typeof setTimeout> | undefined;

  constructor(private readonly pauseMs = 500) {}

  /** The typed text including this letter. */
  type(letter: string): string {
    clearTimeout(this.#timer);
    this.#timer = setTimeout(() => (this.#typed = ''), this.pauseMs);
    this.#typed += letter.toLowerCase();
    return this.#typed;
  }

  dispose(): void {
    clearTimeout(this.#timer);
  }
}

/**
 * The row to focus for the typed text: a fresh search starts below the
 * current row, a longer text may stay on it; it wraps to the top.
 */
export function typeaheadMatch(model: TreeModel, expanded: Expanded, current: TreeEntry, typed: string): TreeEntry | undefined {
  const matches = (entry: TreeEntry) => entry.node.label.toLowerCase().startsWith(typed);
  for (const entry of visibleFrom(model, expanded, current)) {
    if (entry === current && typed.length === 1) continue;
    if (matches(entry)) return entry;
  }
  for (const entry of visibleFrom(model, expanded)) {
    if (entry === current) break;
    if (matches(entry)) return entry;
  }
  return undefined;
}
