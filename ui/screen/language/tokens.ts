// Tokens of an expression text (the text after its leading "$"). There are no
// identifiers, no arithmetic and no single "=": anything else is refused here.

import { ExpressionError } from './expression-error';

export type Token =
  | { kind: 'reference'; value: string }
  | { kind: 'string'; value: string }
  | { kind: 'number'; value: number }
  | { kind: 'boolean'; value: boolean }
  | { kind: 'null'; value: null }
  | { kind: 'operator'; value: string }
  | { kind: 'paren'; value: '(' | ')' }
  | { kind: 'ternary'; value: '?' | ':' };

const space = /\s/;
const twoCharOperators = new Set(['&&', '||', '==', '!=', '<=', '>=']);
const number = /-?[0-9]+(?:\.[0-9]+)?/y;
const word = /(true|false|null)(?![A-Za-z0-9_])/y;

function readString(text: string, start: number): [string, number] {
  const quote = text[start];
  let value = '';
  let i = start + 1;
  while (i < text.length) {
    const char = text[i]!;
    if (char === quote) return [value, i + 1];
    if (char === '\\') {
      if (i + 1 >= text.length) break;
      value += text[i + 1];
      i += 2;
      continue;
    }
    value += char;
    i++;
  }
  throw new ExpressionError('Unclosed string literal.');
}

export function tokenize(text: string): Token[] {
  const tokens: Token[] = [];
  let i = 0;
  while (i < text.length) {
    const char = text[i]!;
    if (space.test(char)) {
      i++;
      continue;
    }
    if (char === '{') {
      const end = text.indexOf('}', i + 1);
      if (end < 0) throw new ExpressionError('Unclosed reference.');
      const path = text.slice(i + 1, end).trim();
      if (path === '') throw new ExpressionError('Empty reference.');
      tokens.push({ kind: 'reference', value: path });
      i = end + 1;
      continue;
    }
    if (char === '"' || char === "'") {
      const [value, next] = readString(text, i);
      tokens.push({ kind: 'string', value });
      i = next;
      continue;
    }
    const pair = text.slice(i, i + 2);
    if (twoCharOperators.has(pair)) {
      tokens.push({ kind: 'operator', value: pair });
      i += 2;
      continue;
    }
    if (char === '!' || char === '<' || char === '>') {
      tokens.push({ kind: 'operator', value: char });
      i++;
      continue;
    }
    if (char === '(' || char === ')') {
      tokens.push({ kind: 'paren', value: char });
      i++;
      continue;
    }
    if (char === '?' || char === ':') {
      tokens.push({ kind: 'ternary', value: char });
      i++;
      continue;
    }
    number.lastIndex = i;
    const digits = number.exec(text);
    if (digits) {
      tokens.push({ kind: 'number', value: Number(digits[0]) });
      i = number.lastIndex;
      continue;
    }
    word.lastIndex = i;
    const literal = word.exec(text);
    if (literal) {
      const name = literal[1];
      tokens.push(name === 'null' ? { kind: 'null', value: null } : { kind: 'boolean', value: name === 'true' });
      i = word.lastIndex;
      continue;
    }
    throw new ExpressionError(`Unsupported expression token near "${text.slice(i)}".`);
  }
  return tokens;
}

/** How a token is named in an error: its value (a string by its content, a reference by its path). */
export function tokenText(token: Token): string {
  switch (token.kind) {
    case 'number':
      return String(token.value);
    case 'null':
      return 'null';
    case 'boolean':
      return token.value ? 'true' : 'false';
    default:
      return token.value;
  }
}
