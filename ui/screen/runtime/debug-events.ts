// Measuring points of the screen runtime announce themselves as window
// events; the root turns them into log entries, so renderers never log.

import { pageEvents } from '../../client/base/page-names';

export interface DebugLogEvent {
  actionId: string;
  phase: string;
  clientMs: number;
  params: Record<string, unknown>;
}

/** Dispatches "orvex:debug-log" on the window; does nothing without one. Never throws. */
export function emitDebugLog(actionId: string, phase: string, params: Record<string, unknown> = {}): void {
  try {
    if (typeof window === 'undefined' || typeof CustomEvent !== 'function') return;
    const detail: DebugLogEvent = { actionId, phase, clientMs: performance.now(), params };
    window.dispatchEvent(new CustomEvent(pageEvents.debugLog, { detail }));
  } catch {
    // A measuring point must never break what it measures.
  }
}

/** Emits a "mounted"-style point now and its "frame" twin on the next animation frame with the elapsed time. */
export function emitMountPair(
  actionId: string,
  mountedPhase: string,
  framePhase: string,
  params: Record<string, unknown>,
  frameParams: Record<string, unknown> = params,
): () => void {
  const start = performance.now();
  emitDebugLog(actionId, mountedPhase, params);
  if (typeof requestAnimationFrame !== 'function') return () => {};
  const frame = requestAnimationFrame(() => {
    emitDebugLog(actionId, framePhase, { ...frameParams, elapsedMs: Math.round(performance.now() - start) });
  });
  return () => cancelAnimationFrame(frame);
}
