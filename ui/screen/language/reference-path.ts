// The path a value reads when it is nothing but one reference: an expression
// of a single "{path}" or a reference value. Such a value can be written back
// to where it reads from.

import { dynamicValueForm, referencePath } from './dynamic-values';
import { isExpressionString } from './evaluate';
import { tokenize } from './tokens';

export function soleReferencePath(value: unknown): string | undefined {
  if (isExpressionString(value)) {
    try {
      const [token, ...rest] = tokenize(value.slice(1));
      return token?.kind === 'reference' && rest.length === 0 ? token.value : undefined;
    } catch {
      return undefined;
    }
  }
  return dynamicValueForm(value) === 'reference' ? referencePath(value as Record<string, unknown>) : undefined;
}
