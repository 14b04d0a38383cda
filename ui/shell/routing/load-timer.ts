// Console timing of loader steps: "[orvex] loading <label>", then
// "[orvex] loaded <label> in <n>ms" or "[orvex] failed <label> after <n>ms".

import { consolePrefix } from '../../client/base/page-names';
import { clockMs } from '../../client/logging/log';

export interface LoadTimer {
  done(detail?: unknown): void;
  failed(error: unknown): void;
}

export function loadTimer(label: string, detail?: unknown): LoadTimer {
  const started = clockMs();
  const elapsed = (): number => Math.round(clockMs() - started);
  if (detail === undefined) console.debug(`${consolePrefix} loading ${label}`);
  else console.debug(`${consolePrefix} loading ${label}`, detail);
  return {
    done(result) {
      if (result === undefined) console.debug(`${consolePrefix} loaded ${label} in ${elapsed()}ms`);
      else console.debug(`${consolePrefix} loaded ${label} in ${elapsed()}ms`, result);
    },
    failed(error) {
      console.error(`${consolePrefix} failed ${label} after ${elapsed()}ms`, error);
    },
  };
}

/** Runs a step under a timer: its result detail on success, the failure passed on. */
export async function timed<T>(label: string, detail: unknown, step: () => Promise<T>, resultDetail: (value: T) => unknown): Promise<T> {
  const timer = loadTimer(label, detail);
  try {
    const value = await step();
    timer.done(resultDetail(value));
    return value;
  } catch (error) {
    timer.failed(error);
    throw error;
  }
}
