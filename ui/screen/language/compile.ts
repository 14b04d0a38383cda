// Expression texts are parsed once into a tree of small functions, which is
// then run for each context. Running gives exactly what evaluating while
// parsing gives: every operand is evaluated, left to right (both branches of
// a ternary, both sides of "&&" and "||"), and a text that does not parse
// still evaluates the references read before the point where parsing failed,
// so a failing reference is reported before a later syntax error.

import { ExpressionError } from './expression-error';
import { compare, isTruthy, looseEquals, type ComparisonOperator } from './operators';
import { parsedCache } from './parsed-cache';
import { pathSegments } from './path';
import { tokenize, tokenText, type Token } from './tokens';

/** Names of the conditions being evaluated, outermost first. */
export type ConditionGuard = readonly string[];

export interface Reference {
  /** The trimmed text between the braces: a condition name or a path. */
  readonly name: string;
  readonly segments: readonly string[] | null;
}

export type ReferenceReader = (reference: Reference, context: unknown, guard: ConditionGuard) => unknown;

export type CompiledExpression = (context: unknown, guard: ConditionGuard, read: ReferenceReader) => unknown;

class Parser {
  private position = 0;
  /** Every reference parsed so far, in the order evaluating would read them. */
  readonly references: Reference[] = [];

  constructor(private readonly tokens: Token[]) {}

  parseWhole(): CompiledExpression {
    const expression = this.expression();
    const left = this.tokens[this.position];
    if (left) throw new ExpressionError(`Unexpected token "${tokenText(left)}".`);
    return expression;
  }

  private peek(): Token | undefined {
    return this.tokens[this.position];
  }

  private isOperator(values: readonly string[]): string | undefined {
    const token = this.peek();
    return token?.kind === 'operator' && values.includes(token.value) ? token.value : undefined;
  }

  private expression(): CompiledExpression {
    const test = this.or();
    const token = this.peek();
    if (token?.kind !== 'ternary' || token.value !== '?') return test;
    this.position++;
    const whenTrue = this.expression();
    const colon = this.peek();
    if (colon?.kind !== 'ternary' || colon.value !== ':') throw new ExpressionError('Missing ":" in ternary expression.');
    this.position++;
    const whenFalse = this.expression();
    return (c, g, r) => {
      const passes = isTruthy(test(c, g, r));
      const yes = whenTrue(c, g, r);
      const no = whenFalse(c, g, r);
      return passes ? yes : no;
    };
  }

  // One left-associative level: operands of the next level joined by its operators.
  private level(next: () => CompiledExpression, operators: readonly string[], join: (operator: string, a: CompiledExpression, b: CompiledExpression) => CompiledExpression): CompiledExpression {
    let left = next();
    for (let operator = this.isOperator(operators); operator !== undefined; operator = this.isOperator(operators)) {
      this.position++;
      left = join(operator, left, next());
    }
    return left;
  }

  private or(): CompiledExpression {
    return this.level(() => this.and(), ['||'], (_, first, second) => (c, g, r) => {
      const a = isTruthy(first(c, g, r));
      const b = isTruthy(second(c, g, r));
      return a || b;
    });
  }

  private and(): CompiledExpression {
    return this.level(() => this.equality(), ['&&'], (_, first, second) => (c, g, r) => {
      const a = isTruthy(first(c, g, r));
      const b = isTruthy(second(c, g, r));
      return a && b;
    });
  }

  private equality(): CompiledExpression {
    return this.level(() => this.comparison(), ['==', '!='], (operator, first, second) =>
      operator === '==' ? (c, g, r) => looseEquals(first(c, g, r), second(c, g, r)) : (c, g, r) => !looseEquals(first(c, g, r), second(c, g, r)),
    );
  }

  private comparison(): CompiledExpression {
    return this.level(() => this.unary(), ['<', '<=', '>', '>='], (operator, first, second) => {
      const op = operator as ComparisonOperator;
      return (c, g, r) => compare(op, first(c, g, r), second(c, g, r));
    });
  }

  private unary(): CompiledExpression {
    if (this.isOperator(['!'])) {
      this.position++;
      const operand = this.unary();
      return (c, g, r) => !isTruthy(operand(c, g, r));
    }
    return this.primary();
  }

  private primary(): CompiledExpression {
    const token = this.peek();
    if (!token) throw new ExpressionError('Unexpected end of expression.');
    this.position++;
    switch (token.kind) {
      case 'paren': {
        if (token.value === ')') break;
        const inner = this.expression();
        const close = this.peek();
        if (close?.kind !== 'paren' || close.value !== ')') throw new ExpressionError('Missing closing parenthesis.');
        this.position++;
        return inner;
      }
      case 'reference': {
        const reference: Reference = { name: token.value, segments: pathSegments(token.value) };
        this.references.push(reference);
        return (c, g, r) => r(reference, c, g);
      }
      case 'string':
      case 'number':
      case 'boolean':
      case 'null': {
        const value = token.value;
        return () => value;
      }
      default:
        break;
    }
    throw new ExpressionError(`Unexpected token "${tokenText(token)}".`);
  }
}

function compile(text: string): CompiledExpression {
  let tokens: Token[];
  try {
    tokens = tokenize(text);
  } catch (error) {
    const message = (error as Error).message;
    return () => {
      throw new ExpressionError(message);
    };
  }
  if (tokens.length === 0) {
    return () => {
      throw new ExpressionError('Empty expression.');
    };
  }
  const parser = new Parser(tokens);
  try {
    return parser.parseWhole();
  } catch (error) {
    const message = (error as Error).message;
    const readBefore = parser.references;
    return (c, g, r) => {
      for (const reference of readBefore) r(reference, c, g);
      throw new ExpressionError(message);
    };
  }
}

const compiled = parsedCache<CompiledExpression>();

/** The runnable form of an expression text (the text after the leading "$"), parsed once per text. */
export function compileExpression(text: string): CompiledExpression {
  let expression = compiled.get(text);
  if (expression === undefined) {
    expression = compile(text);
    compiled.set(text, expression);
  }
  return expression;
}
