import { describe, expect, it, vi } from 'vitest';
import { resolveClassValue, resolveComponentProps, resolveNodeValue, supportedProps } from './node-values';
import { isSafeAttribute, safeElementAttributes } from './safe-attributes';
import { propCatalogue } from './component-lookup';
import { itemEntries, repeatItems, repeatKey } from './repeat';
import { hasNoCondition, whenPasses } from './node-visibility';
import { createEffectTracker } from './effect-node';
import { themeOf, applyDocumentTheme } from './document-theme';

const context = { name: 'Ada', count: 3, flag: false, list: ['x', 'y'], self: { ref: 'self' }, loopA: { ref: 'loopB' }, loopB: { ref: 'loopA' } };

describe('resolveNodeValue', () => {
  it.each([
    ['an expression', '${name}', 'Ada'],
    ['an expression with a number result', '${count}', 3],
    ['"$$" as a literal dollar', '$$5', '$5'],
    ['placeholders', 'Hi {{name}}!', 'Hi Ada!'],
    ['a conditional value', { when: '${flag}', value: 'yes', fallback: '{{name}}' }, 'Ada'],
    ['a reference', { ref: 'list' }, ['x', 'y']],
    ['arrays and records deeply', { a: ['{{name}}', { b: '${count}' }] }, { a: ['Ada', { b: 3 }] }],
    ['other values unchanged', 7, 7],
  ])('resolves %s', (_label, value, expected) => {
    expect(resolveNodeValue(value, context)).toEqual(expected);
  });

  // Typed text and a service's records come back through references and
  // expressions: they are shown as they stand, not evaluated against the page.
  const typed = { ...context, secret: 's3cret', query: { expression: '${secret}', template: 'a {{secret}}', reference: { ref: 'secret' } } };
  it.each([
    ['an expression in data', { ref: 'query.expression' }, '${secret}'],
    ['a template in data', { ref: 'query.template' }, 'a {{secret}}'],
    ['a template read by an expression', '${query.template}', 'a {{secret}}'],
    ['a reference in data', { ref: 'query.reference' }, { ref: 'secret' }],
    ['a record of data', { ref: 'query' }, typed.query],
    ['a computed value over data', { computed: 'concat', args: [{ ref: 'query.template' }] }, 'a {{secret}}'],
    ['a reference that names itself', { ref: 'self' }, { ref: 'self' }],
    ['references that name each other', { ref: 'loopA' }, { ref: 'loopB' }],
  ])('uses %s as it stands', (_label, value, expected) => {
    expect(resolveNodeValue(value, typed)).toEqual(expected);
  });

  it('fails on an expression that cannot be parsed', () => {
    expect(() => resolveNodeValue('$=', context)).toThrow();
  });
});

describe('resolveClassValue and props', () => {
  it.each([
    [['a', '', ['b']], 'a b'],
    ['${name}', 'Ada'],
    [['x', { when: '${flag}', value: 'on', fallback: 'off' }], 'x off'],
    [['', []], undefined],
    [{ ref: 'list' }, 'x y'],
  ])('class %j gives %j', (value, expected) => {
    expect(resolveClassValue(value, context)).toBe(expected);
  });

  it('drops unsupported component props with the console text, passes "defer" props raw and leaves undefined out', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const kept = supportedProps('Button', { class: 'a', bogus: 1 }, propCatalogue);
    expect(kept).toEqual({ class: 'a' });
    expect(error).toHaveBeenCalledWith('Unsupported prop "bogus" for component "Button".');
    error.mockRestore();
    const grid = { data: '${rows}' };
    expect(resolveComponentProps({ grid, target: 'g', missing: { ref: 'nothing' } }, context, 'DataTable', propCatalogue)).toEqual({ grid, target: 'g' });
  });
});

describe('element attributes from data', () => {
  it.each([
    ['onclick', 'alert(1)', false],
    ['ONMOUSEOVER', 'x', false],
    ['innerHTML', '<b>', false],
    ['srcdoc', '<script>', false],
    ['textContent', 'x', false],
    ['href', 'javascript:alert(1)', false],
    ['href', '  JaVa\tScRiPt:alert(1)', false],
    ['src', '\u0001vbscript:msgbox', false],
    ['xlink:href', 'javascript:x', false],
    ['formaction', 'JAVASCRIPT:x', false],
    ['a b', 'x', false],
    ['href', '/orders?id=1', true],
    ['title', 'javascript:not a url here', true],
    ['data-id', '7', true],
  ])('%s=%j allowed: %s', (name, value, allowed) => {
    expect(isSafeAttribute(name, value)).toBe(allowed);
  });

  it('keeps the safe ones', () => {
    expect(safeElementAttributes({ class: 'a', onclick: 'x', href: 'javascript:x', id: 'k' })).toEqual({ class: 'a', id: 'k' });
  });
});

describe('visibility', () => {
  it.each([
    [undefined, true],
    [false, true],
    [null, true],
    [0, true],
    ['', true],
    ['${flag}', false],
    ['${count} > 2', true],
    ['$=', false],
  ])('when %j shows: %s', (when, shown) => {
    expect(hasNoCondition(when) || whenPasses(when, context)).toBe(shown);
  });
});

describe('repeat', () => {
  const forEach = { items: '${rows}', as: 'row', index: 'i', key: '{{row.id}}' };
  const rows = [{ id: 'a' }, { id: 'a' }, { id: 'b' }];

  it('gives no items for plain text or a non-array', () => {
    expect(repeatItems({ items: 'rows', as: 'item', index: 'index' }, { rows })).toEqual([]);
    expect(repeatItems({ items: '${n}', as: 'item', index: 'index' }, { n: 4 })).toEqual([]);
    expect(repeatItems(forEach, { rows })).toBe(rows);
  });

  it('names each item in the params and keys it with its position', () => {
    const params = { p: 1, ...itemEntries(forEach, rows[1], 1) };
    expect(params).toMatchObject({ p: 1, row: rows[1], i: 1, item: rows[1], index: 1, slide_number: 2, is_selected: false, $item: rows[1], $index: 1 });
    const keys = rows.map((row, i) => repeatKey(forEach, itemEntries(forEach, row, i), i));
    expect(keys).toEqual(['a:0', 'a:1', 'b:2']);
    expect(repeatKey({ ...forEach, key: undefined }, params, 1)).toBe(1);
    expect(repeatKey({ ...forEach, key: '${row}' }, params, 1)).toBe(1);
  });

  it.each([
    { names: 'the usual ones', as: 'item', index: 'index', keys: ['item', 'index', 'slide_number', 'is_selected', '$item', '$index'] },
    { names: 'its own', as: 'row', index: 'i', keys: ['row', 'i', 'item', 'index', 'slide_number', 'is_selected', '$item', '$index'] },
    { names: 'the usual ones swapped', as: 'index', index: 'item', keys: ['index', 'item', 'slide_number', 'is_selected', '$item', '$index'] },
  ])('lists an item\'s entries in one order with $names', ({ as, index, keys }) => {
    const entries = itemEntries({ items: '${rows}', as, index }, rows[2], 2);
    expect(Object.keys(entries)).toEqual(keys);
    expect(entries.slide_number).toBe(3);
  });
});

describe('effect tracker and theme', () => {
  it('runs first only when immediate, then on every change of the text', () => {
    const lazy = createEffectTracker(false);
    expect(['a', 'a', 'b', 'b', 'a'].map((text) => lazy.observe(text))).toEqual([false, false, true, false, true]);
    expect(createEffectTracker(true).observe('a')).toBe(true);
  });

  it('writes the theme to the root element only when it differs', () => {
    const root = document.createElement('html');
    expect(themeOf('x')).toBeNull();
    applyDocumentTheme(themeOf({ darkMode: true, language: ' DE ' })!, root);
    expect(root.className).toBe('dark');
    expect(root.style.colorScheme).toBe('dark');
    expect(root.lang).toBe('de');
    applyDocumentTheme(themeOf({ darkMode: 0, language: 'fr' })!, root);
    expect([root.className, root.style.colorScheme, root.lang]).toEqual(['', 'light', 'en']);
  });
});
