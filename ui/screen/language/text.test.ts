import { describe, expect, it } from 'vitest';
import { toFiniteNumber, toText } from './text';

describe('toText', () => {
  it.each<[string, unknown, string]>([
    ['absent', undefined, ''],
    ['null', null, ''],
    ['text', 'Ada', 'Ada'],
    ['booleans', [true, false], 'true,false'],
    ['whole number', 42, '42'],
    ['fraction', 0.1 + 0.2, '0.30000000000000004'],
    ['minus zero', -0, '0'],
    ['smallest plain', 0.000001, '0.000001'],
    ['small exponent', 0.00000015, '1.5e-7'],
    ['large exponent', 1e21, '1e+21'],
    ['below 10^21', 123456789012345680000, '123456789012345680000'],
    ['non-finite', [Number.NaN, Infinity, -Infinity], 'NaN,Infinity,-Infinity'],
    ['empty list', [], ''],
    ['list with null and absent', ['a', null, undefined, 3], 'a,,,3'],
    ['nested list', [1, [2, 3]], '1,2,3'],
    ['record', { a: 1 }, '[object Object]'],
    ['record with its own toString member', { toString: 'x' }, '[object Object]'],
  ])('%s', (_name, value, text) => {
    expect(toText(value)).toBe(text);
  });
});

describe('toFiniteNumber', () => {
  it.each<[string, unknown, number]>([
    ['number', 2.5, 2.5],
    ['true / false', true, 1],
    ['null', null, 0],
    ['absent', undefined, 7],
    ['empty text', '', 0],
    ['blank text', '  \n', 0],
    ['trimmed decimal', ' -1.5e2 ', -150],
    ['leading point', '.5', 0.5],
    ['hexadecimal', '0x1F', 31],
    ['octal', '0o17', 15],
    ['binary', '0b101', 5],
    ['signed hexadecimal', '-0x1F', 7],
    ['word', 'abc', 7],
    ['Infinity text', 'Infinity', 7],
    ['NaN', Number.NaN, 7],
    ['one-element list', [5], 5],
    ['two-element list', [5, 6], 7],
    ['empty list', [], 0],
    ['record', { a: 1 }, 7],
  ])('%s', (_name, value, number) => {
    expect(toFiniteNumber(value, 7)).toBe(number);
  });

  it('defaults to 0', () => {
    expect(toFiniteNumber('nope')).toBe(0);
    expect(toFiniteNumber(false)).toBe(0);
  });
});
