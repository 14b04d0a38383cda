// Failures reach the page in two shapes: Error objects thrown by page code,
// and plain strings from the host bridge. Everything that shows or logs a
// failure goes through here so both read the same.

/** The text of any failure: an error's message, a string as is, else its text form. */
export function failureText(failure: unknown): string {
  if (typeof failure === 'string') return failure;
  if (failure instanceof Error) return failure.message;
  if (typeof failure === 'object' && failure !== null) {
    const message = safeGet(failure, 'message');
    if (typeof message === 'string') return message;
  }
  try {
    return String(failure);
  } catch {
    return 'unknown error';
  }
}

function safeGet(value: object, key: string): unknown {
  try {
    return (value as Record<string, unknown>)[key];
  } catch {
    return undefined;
  }
}

/** An error object's message, else the caller's own text (a failure of any other shape says nothing to show). */
export function errorMessageOr(failure: unknown, fallback: string): string {
  return failure instanceof Error ? failure.message : fallback;
}
