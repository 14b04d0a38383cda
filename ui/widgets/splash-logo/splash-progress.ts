// The SplashLogo's numbers: progress, the word mark's share of it, the
// animation's length and what the root shows.

export const splashWidth = 252;
export const splashHeight = 233;
export const defaultSplashDurationMs = 1600;
/** The word mark appears over the last 28 % of the progress. */
const wordmarkStart = 0.72;

/** A finite number limited to 0..1; anything else 0. */
export function clampProgress(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? Math.min(1, Math.max(0, value)) : 0;
}

/** Not a number, or 0, means the default; the least value is 1. */
export function splashDuration(value: unknown): number {
  if (typeof value !== 'number' || Number.isNaN(value) || value === 0) return defaultSplashDurationMs;
  return Math.max(1, value);
}

/** The given progress when it is a number, else the animated one; clamped. */
export function effectiveProgress(given: unknown, animated: number): number {
  return clampProgress(typeof given === 'number' ? given : animated);
}

export function wordmarkProgress(progress: number, showWordmark: boolean): number {
  return showWordmark ? clampProgress((progress - wordmarkStart) / (1 - wordmarkStart)) : 0;
}

export function splashRootStyle(progress: number, style: string): string {
  return `--splash-logo-progress: ${progress}; ${style}`;
}

export function percentText(progress: number): string {
  return `${Math.round(progress * 100)}%`;
}
