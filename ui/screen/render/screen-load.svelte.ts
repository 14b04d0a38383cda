// The load state of an included screen (a screen node or a Slot): the loaded
// screen, whether a load is under way and its error. A new key starts over at
// once; an answer that arrives after the key changed, or after the node went,
// is dropped.

import { failureText } from '../../client/errors/failure-text';

export class ScreenLoad {
  screen: unknown = $state.raw(undefined);
  loading = $state(false);
  error = $state('');
  #key: string | undefined = undefined;
  #generation = 0;
  #alive = true;

  /** Whether `key` differs from the last one handled; when it does, the state is cleared and the key kept. */
  begin(key: string): boolean {
    if (key === this.#key) return false;
    this.#key = key;
    this.#generation += 1;
    this.screen = undefined;
    this.error = '';
    this.loading = false;
    return true;
  }

  fail(message: string): void {
    this.error = message;
  }

  /** Runs a load for the current key; `onError` hears a failure that is still current. */
  load(start: () => Promise<unknown>, onError: (failure: unknown) => void): void {
    const generation = this.#generation;
    const current = () => this.#alive && generation === this.#generation;
    this.loading = true;
    let pending: Promise<unknown>;
    try {
      pending = start();
    } catch (failure) {
      pending = Promise.reject(failure);
    }
    pending.then(
      (screen) => {
        if (!current()) return;
        this.screen = screen;
        this.loading = false;
      },
      (failure: unknown) => {
        if (!current()) return;
        this.error = failureText(failure);
        this.loading = false;
        onError(failure);
      },
    );
  }

  dispose(): void {
    this.#alive = false;
  }
}
