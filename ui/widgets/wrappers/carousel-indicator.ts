// The carousel indicators' rules, apart from their rendering.

export const defaultButtonAriaLabel = 'Go to slide {{slide_number}}';

/** A button's accessible name: "slide_number" counts from 1, "index" from 0. */
export function slideLabel(template: string, index: number): string {
  return template.replace(/\{\{\s*slide_number\s*\}\}/g, String(index + 1)).replace(/\{\{\s*index\s*\}\}/g, String(index));
}

/** The snap point an automatic advance moves to, wrapping to the first; null without snap points. */
export function nextSnapIndex(selected: number, count: number): number | null {
  if (count <= 0) return null;
  return selected + 1 < count ? selected + 1 : 0;
}

/** The advance interval, or null when `autoNextMs` asks for none. */
export function autoAdvanceInterval(autoNextMs: unknown): number | null {
  const ms = typeof autoNextMs === 'number' ? autoNextMs : typeof autoNextMs === 'string' ? Number(autoNextMs) : NaN;
  return Number.isFinite(ms) && ms > 0 ? ms : null;
}
