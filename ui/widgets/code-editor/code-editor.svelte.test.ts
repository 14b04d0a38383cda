import { afterEach, describe, expect, it } from 'vitest';
import { flushSync, mount, unmount } from 'svelte';
import CodeEditor from './CodeEditor.svelte';
import { codeEditorContract, codeLanguageLabel, countLines, normalizeCodeLanguage } from './languages';
import { validateCode } from './validate';

describe('languages and line count', () => {
  it.each([
    ['json', 'json'],
    ['  YAML ', 'yaml'],
    ['COBOL', 'text'],
    ['constructor', 'text'],
    [undefined, 'text'],
    [42, 'text'],
  ])('normalizes %j to %s', (language, id) => {
    expect(normalizeCodeLanguage(language)).toBe(id);
  });

  it('labels languages, unknown ones as Text', () => {
    expect(codeLanguageLabel('jsonsata')).toBe('JSONSata');
    expect(codeLanguageLabel('COBOL')).toBe('Text');
  });

  it.each([
    [undefined, 1],
    ['', 1],
    ['a', 1],
    ['a\nb\n', 3],
    ['a\r\nb\r\nc', 3],
  ])('counts %j as %i lines', (text, lines) => {
    expect(countLines(text)).toBe(lines);
  });

  it('describes itself as a codemirror editor of the normalised language', () => {
    expect(codeEditorContract(' Json', 7)).toEqual({ engine: 'codemirror', language: 'json', value: '', readonly: false, validate: true });
  });
});

describe('validateCode', () => {
  it.each([
    ['json', '42'],
    ['json', 'true'],
    ['json', '  \n '],
    ['xml', '<a><b/></a>'],
    ['yaml', 'name: x\n# note\n  - item\n"quoted.key": 1\n[a]: b\n\n'],
    ['jsonsata', '$a + 1'],
    ['jsonsata', '$sum(items[price > 2].price) = "x" & \'y\''],
    ['javascript', 'a % b; @#'],
    ['COBOL', '{{{'],
    ['jsonsata', ''],
  ])('%s accepts %j', (language, text) => {
    expect(validateCode(language, text)).toEqual({ status: 'ok', message: '' });
  });

  it('reports the JSON parser message', () => {
    const result = validateCode('json', '{"a":1,}');
    expect(result.status).toBe('error');
    expect(result.message).not.toBe('');
  });

  it('reports malformed XML with the parser text', () => {
    const result = validateCode('xml', '<a><b></a>');
    expect(result.status).toBe('error');
    expect(result.message).not.toBe('');
  });

  it.each([
    ['plain words', 'plain words'],
    ['key: 1\n  plain words  \nother: 2', 'plain words'],
    ['my key: 1', 'my key: 1'],
    ['schlüssel: 1', 'schlüssel: 1'],
    ['-item', '-item'],
  ])('yaml refuses %j', (text, line) => {
    expect(validateCode('yaml', text)).toEqual({ status: 'error', message: `Unsupported YAML line: ${line}` });
  });

  it.each(['a % b', '#a', 'a@b', 'a;b', 'ä'])('jsonsata refuses %j', (text) => {
    expect(validateCode('jsonsata', text)).toEqual({ status: 'error', message: 'Expression contains unsupported characters.' });
  });
});

describe('CodeEditor', () => {
  let component: Record<string, unknown> | null = null;
  afterEach(() => {
    if (component) unmount(component);
    component = null;
    document.body.innerHTML = '';
  });

  function render(props: Record<string, unknown>) {
    const state = $state(props);
    component = mount(CodeEditor, { target: document.body, props: state });
    flushSync();
    return state;
  }
  const area = () => document.querySelector('textarea')!;
  const box = () => document.querySelector<HTMLElement>('[data-engine]')!;
  const type = (text: string) => {
    area().value = text;
    area().dispatchEvent(new Event('input', { bubbles: true }));
    flushSync();
  };

  it('shows the language, the line count and the gutter', () => {
    render({ value: 'a\nb\n', language: 'COBOL', style: 'color: red' });
    expect(box().dataset.language).toBe('text');
    expect(box().dataset.engine).toBe('codemirror');
    expect(box().style.getPropertyValue('--code-editor-min-height').trim()).toBe('12rem');
    expect(box().style.color).toBe('red');
    expect(document.body.textContent).toContain('Text');
    expect(document.querySelector('[data-line-count]')!.textContent).toBe('3 lines');
    expect(document.querySelector('[data-gutter]')!.textContent).toBe('1\n2\n3');
  });

  it('marks an invalid text and shows the message under the body', () => {
    render({ value: '{"a":1,}', language: 'json' });
    expect(area().getAttribute('aria-invalid')).toBe('true');
    expect(document.querySelector('[data-validation]')!.textContent!.trim()).not.toBe('');
    type('{"a":1}');
    expect(area().hasAttribute('aria-invalid')).toBe(false);
    expect(document.querySelector('[data-validation]')).toBeNull();
  });

  it('checks nothing with validation off, and hides the gutter on request', () => {
    render({ value: '{', language: 'json', validate: false, lineNumbers: false, theme: 'dark' });
    expect(area().hasAttribute('aria-invalid')).toBe(false);
    expect(document.querySelector('[data-gutter]')).toBeNull();
    expect(box().classList.contains('dark')).toBe(true);
  });

  it('reports each input and takes the screen value only when it changes', () => {
    const seen: string[] = [];
    const props = render({ value: 'one', onValueChange: (text: string) => seen.push(text) });
    type('one!');
    expect(seen).toEqual(['one!']);
    expect(document.querySelector('[data-line-count]')!.textContent).toBe('1 line');
    props.value = 'one';
    flushSync();
    expect(area().value).toBe('one!');
    props.value = 'two\n';
    flushSync();
    expect(area().value).toBe('two\n');
    expect(document.querySelector('[data-line-count]')!.textContent).toBe('2 lines');
    expect(seen).toEqual(['one!']);
  });

  it('falls back to defaultValue', () => {
    render({ defaultValue: 'x: 1', language: 'yaml', readonly: true });
    expect(area().value).toBe('x: 1');
    expect(area().readOnly).toBe(true);
  });
});
