/** A failure of the screen language's expressions: its message is shown to whoever wrote the screen. */
export class ExpressionError extends Error {
  override name = 'ExpressionError';
}
