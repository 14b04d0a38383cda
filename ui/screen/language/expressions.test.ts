import { describe, expect, it } from 'vitest';
import { evaluateCondition, evaluateExpression, isExpressionString, unescapeDollar } from './evaluate';

const absent = Symbol('absent');
type Case = [text: string, context: Record<string, unknown>, result: unknown];

const run = (value: unknown, context: Record<string, unknown>) => evaluateExpression(value, context);

describe('expression texts', () => {
  it.each<Case>([
    ['$$', {}, '$'],
    ['$$5 each', {}, '$5 each'],
    ['plain', {}, 'plain'],
    ['${count} > 2', { count: 10 }, true],
    ['${count} > 2', { count: '10' }, true],
    ['${a} > {b}', { a: '10', b: '9' }, false],
    ['${a} > {b}', { a: ['10'], b: '9' }, false],
    ['${a} > {b}', { a: 10, b: '9' }, true],
    ['${a} < {b}', { a: null, b: 1 }, true],
    ['${a} < 1 || {a} >= 1', { a: 'abc' }, false],
    ['${a} <= {b}', { a: undefined, b: 1 }, false],
    ['${a} >= {b}', { a: 'b', b: 'a' }, true],
    ['${a} <= {b}', { a: 'B', b: 'a' }, true],
    ['${a} == 1', { a: 1 }, true],
    ['${a} == 1', { a: '1' }, true],
    ['${a} == 1', { a: ' 1 ' }, true],
    ['${a} == 1', { a: true }, true],
    ['${a} == 1', { a: [1] }, true],
    ['${missing}', {}, absent],
    ['${a} == null', { a: null }, true],
    ['${a} == null', {}, true],
    ['${a} == null', { a: 0 }, false],
    ['${a} == null', { a: '' }, false],
    ['${a} == false', { a: '' }, true],
    ['${a} == false', { a: 'false' }, false],
    ['${a} != {a}', { a: Number.NaN }, true],
    ['${a} == {b}', { a: [1], b: [1] }, false],
    ['${a} == {a}', { a: [1] }, true],
    ['${a} == \'[object Object]\'', { a: { x: 1 } }, true],
    ['${a} == \'[object Object]\'', { a: { toString: 'x' } }, true],
    ['${a} == \'1,2\'', { a: [1, 2] }, true],
    ['${a} == true', { a: [1] }, true],
    ['${a} == \'0x10\'', { a: 16 }, true],
    ['${a} == \'Infinity\'', { a: Infinity }, true],
    ['${list} ? \'y\' : \'n\'', { list: [] }, 'y'],
    ['${a} || {b}', { a: 'x', b: 0 }, true],
    ['${a} && {b}', { a: 'x', b: {} }, true],
    ['${a} || {b}', { a: '', b: null }, false],
    ['$1 ? \'a\' : 2 ? \'b\' : \'c\'', {}, 'a'],
    ['$0 ? \'a\' : 0 ? \'b\' : \'c\'', {}, 'c'],
    ['$!!{x}', { x: 'text' }, true],
    ['$!{x}', { x: '0' }, false],
    ["$'it\\'s'", {}, "it's"],
    ['$"a\\nb"', {}, 'anb'],
    ['$-1.5', {}, -1.5],
    ['$null', {}, null],
    ['$ true ', {}, true],
    ['$(1 == 1) == true', {}, true],
    ['$1 < 2 == true', {}, true],
    ['$!1 == false', {}, true],
    ['${ /a~1b }', { 'a/b': 'slashed' }, 'slashed'],
    ['${$.rows.length} == 2', { rows: [1, 2] }, true],
    ['${state.count} >= 3 && {isAdmin}', { state: { count: 3 }, isAdmin: false, global: { isAdmin: true }, conditions: { isAdmin: '${global.isAdmin} == true' } }, true],
    ['${flag}', { conditions: { flag: 'false' } }, 'false'],
    ['${flag}', { conditions: { flag: '$$x' } }, '$$x'],
    ['${n}', { conditions: { n: 7 } }, 7],
    ['${n}', { conditions: { n: { '==': [{ var: 'a' }, 1] } }, a: 1 }, true],
    ['${n}', { conditions: { n: { $ref: 'a', fallback: 'F' } } }, 'F'],
    ['${outer}', { conditions: { outer: '{inner} + 1', inner: '$1' } }, '{inner} + 1'],
    ['${outer}', { conditions: { outer: '${inner} == 1', inner: '$1' } }, true],
    ['${constructor}', { conditions: {} }, absent],
    ['${toString}', {}, absent],
  ])('%s', (text, context, result) => {
    const value = run(text, context);
    if (result === absent) expect(value).toBeUndefined();
    else expect(value).toEqual(result);
  });
});

describe('expression errors', () => {
  it.each<[string, Record<string, unknown>, string]>([
    ['$', {}, 'Empty expression.'],
    ['$  \n', {}, 'Empty expression.'],
    ['${a', {}, 'Unclosed reference.'],
    ['${ }', {}, 'Empty reference.'],
    ["$'abc", {}, 'Unclosed string literal.'],
    ["$'abc\\", {}, 'Unclosed string literal.'],
    ['${x} === 1', {}, 'Unsupported expression token near "= 1".'],
    ['$5-3', {}, 'Unexpected token "-3".'],
    ['$name', {}, 'Unsupported expression token near "name".'],
    ['$1 + 2', {}, 'Unsupported expression token near "+ 2".'],
    ['$truex', {}, 'Unsupported expression token near "truex".'],
    ['${count} > 2 && ${name}', {}, 'Unsupported expression token near "${name}".'],
    ['$1 ? 2', {}, 'Missing ":" in ternary expression.'],
    ['$(1 == 1', {}, 'Missing closing parenthesis.'],
    ['$(1 2)', {}, 'Missing closing parenthesis.'],
    ['$1 &&', {}, 'Unexpected end of expression.'],
    ['$!', {}, 'Unexpected end of expression.'],
    ['$&& 1', {}, 'Unexpected token "&&".'],
    ['$)', {}, 'Unexpected token ")".'],
    ["$'a' 'b c'", {}, 'Unexpected token "b c".'],
    ['$1 {next}', {}, 'Unexpected token "next".'],
    ['${a}', { conditions: { a: '${a}' } }, 'Recursive condition "a".'],
    ['${a}', { conditions: { a: '${b}', b: '${a} == 1' } }, 'Recursive condition "a".'],
    ['$true ? 1 : {a}', { conditions: { a: '${a}' } }, 'Recursive condition "a".'],
    ['$true || {a}', { conditions: { a: '${a}' } }, 'Recursive condition "a".'],
    // References read before a syntax error are evaluated first, as when evaluating while parsing.
    ['${a} == (', { conditions: { a: '${a}' } }, 'Recursive condition "a".'],
    ['$(1 == 1) 2 {a}', { conditions: { a: '${a}' } }, 'Unexpected token "2".'],
    ['${bad}', { conditions: { bad: { nope: [] } } }, 'Unrecognized operation nope'],
    ['${bad}', { conditions: { bad: '$=' } }, 'Unsupported expression token near "=".'],
  ])('%s', (text, context, message) => {
    expect(() => run(text, context)).toThrow(message);
    expect(() => run(text, context)).toThrow(message); // a second run of the parsed form fails alike
    expect(evaluateCondition(text, context)).toBe(false);
  });

  it('counts a recursive condition inside a conditional value\'s when as false', () => {
    const context = { conditions: { a: { when: '${a}', value: 'yes', fallback: 'no' } } };
    expect(run('${a}', context)).toBe('no');
  });

  it('starts every top-level evaluation without condition names', () => {
    const context = { conditions: { a: '${b}', b: '$1' } };
    expect(run('${a} == {a}', context)).toBe(true);
    expect(run('${b}', context)).toBe(1);
  });
});

describe('other values', () => {
  it.each<[string, unknown, Record<string, unknown>, unknown]>([
    ['number', 3, {}, 3],
    ['boolean', false, {}, false],
    ['null', null, {}, null],
    ['"!!" of an expression', { '!!': '${a}' }, { a: 'x' }, true],
    ['"!!" of a list uses its first element', { '!!': ['${a}', 1] }, { a: 0 }, false],
    ['"!!" of an empty list', { '!!': [] }, {}, false],
    ['dynamic value', { $ref: 'a' }, { a: 5 }, 5],
    ['JsonLogic rule', { '>': [{ var: 'a' }, 2] }, { a: 5 }, true],
    ['JsonLogic list', [{ var: 'a' }, '${a}'], { a: 5 }, [5, '${a}']],
    ['record of two members', { a: 1, b: 2 }, {}, { a: 1, b: 2 }],
    ['empty record', {}, {}, {}],
  ])('%s', (_name, value, context, result) => {
    expect(run(value, context)).toEqual(result);
  });

  it('fails on a one-member record naming no operation; as a condition that is false', () => {
    expect(() => run({ nope: 1 }, {})).toThrow('Unrecognized operation nope');
    expect(evaluateCondition({ nope: 1 }, {})).toBe(false);
  });

  it('has the language\'s truthiness as conditions', () => {
    const truthy = ['0', 'false', [], {}, 1, -1, true, 'x'];
    const falsy = [false, 0, Number.NaN, '', null, undefined];
    expect(truthy.map((v) => evaluateCondition('${v}', { v }))).toEqual(truthy.map(() => true));
    expect(falsy.map((v) => evaluateCondition('${v}', { v }))).toEqual(falsy.map(() => false));
  });

  it('tells expression texts apart', () => {
    expect(['$x', '$', '$$x', 'x', '', 5].map(isExpressionString)).toEqual([true, true, false, false, false, false]);
    expect(['$$x', '$x', 'x$$'].map(unescapeDollar)).toEqual(['$x', '$x', 'x$$']);
  });
});
