// Repeats multiply: three nested repeats of a few hundred items each make
// millions of nodes, and the page stops answering for minutes. A screen, with
// the screens drawn inside it, draws at most a fixed number of repeated items
// in all; past it a repeat draws the items that fit, and the console says so
// once, naming the screen whose repeat was cut.

import { getContext, hasContext, setContext } from 'svelte';
import { resourceOwnerContextKey } from '../../client/errors/resource-load-error';

/** Repeated items one screen draws at most, all its repeats together. */
export const repeatedItemLimit = 100_000;

const budgetContextKey = Symbol('repeat-budget');

/** What one repeat holds of its screen's items. */
export interface RepeatShare {
  /** How many of `wanted` items the repeat may draw now (it then holds that many). */
  resize(wanted: number): number;
  /** Gives back what the repeat held: it is gone. */
  release(): void;
}

export class RepeatBudget {
  #used = 0;
  #told = false;
  constructor(readonly limit = repeatedItemLimit) {}

  get used(): number {
    return this.#used;
  }

  /** A share for one repeat of the screen labelled `screen`. */
  share(screen: string): RepeatShare {
    let held = 0;
    return {
      resize: (wanted) => {
        const granted = Math.min(wanted, held + this.limit - this.#used);
        this.#used += granted - held;
        held = granted;
        if (granted < wanted) this.#tell(screen);
        return granted;
      },
      release: () => {
        this.#used -= held;
        held = 0;
      },
    };
  }

  #tell(screen: string): void {
    if (this.#told) return;
    this.#told = true;
    console.warn(`[orvex] Screen "${screen}" repeats more than ${this.limit} items in all; only the first ${this.limit} are drawn.`);
  }
}

/** Gives the layout being set up the budget of the screen around it, or a budget of its own at the outermost screen. */
export function provideRepeatBudget(limit = repeatedItemLimit): void {
  if (!hasContext(budgetContextKey)) setContext(budgetContextKey, new RepeatBudget(limit));
}

/** During component set-up: makes shares of the enclosing screen's budget, labelled with that screen. */
export function repeatShares(fallbackLabel: string): () => RepeatShare {
  const budget = hasContext(budgetContextKey) ? getContext<RepeatBudget>(budgetContextKey) : new RepeatBudget();
  const label = (hasContext(resourceOwnerContextKey) ? getContext<string | undefined>(resourceOwnerContextKey) : undefined) ?? fallbackLabel;
  return () => budget.share(label);
}
