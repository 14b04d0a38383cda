// The text a screen hands an editor is taken over only when it changes, so
// what the user typed stays while the screen repeats the same value.

/** `value`, else `defaultValue`, as text. */
export function externalText(value: unknown, defaultValue: unknown): string {
  const chosen = value ?? defaultValue ?? '';
  return typeof chosen === 'string' ? chosen : '';
}

export class ExternalTextGate {
  #last: string | undefined = undefined;

  /** True when `text` differs from the last external text (and remembers it). */
  changed(text: string): boolean {
    if (text === this.#last) return false;
    this.#last = text;
    return true;
  }
}

/** The outer box's style: the caller's style, then the editor's least height. */
export function joinStyle(style: unknown, property: string, length: unknown): string {
  const own = typeof style === 'string' ? style.trim() : '';
  const height = `${property}:${typeof length === 'string' ? length : ''}`;
  return own === '' ? height : `${own};${height}`;
}
