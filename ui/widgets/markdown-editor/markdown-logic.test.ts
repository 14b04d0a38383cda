import { describe, expect, it } from 'vitest';
import { commandKey, planCommand } from './commands';
import { editorFeatureSwitches } from './features';
import { escapeHtml, markdownPreviewHtml } from './preview';
import { describeSelection, type MarkdownSelection } from './selection';

describe('markdownPreviewHtml', () => {
  it.each([
    ['heading, paragraph, strong, code and escaped HTML', '# T\n\nA **b** and `c` <i>', '<h1>T</h1><p>A <strong>b</strong> and <code>c</code> &lt;i&gt;</p>'],
    ['smaller headings', '## Two\n### Three', '<h2>Two</h2>\n<h3>Three</h3>'],
    ['shortest strong spans', '**a** b **c**', '<p><strong>a</strong> b <strong>c</strong></p>'],
    ['markup stays text', '<script>alert("x")</script> `<b>`', '<p>&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; <code>&lt;b&gt;</code></p>'],
    ['attributes cannot be smuggled in', "**a\" onmouseover='x**", '<p><strong>a&quot; onmouseover=&#39;x</strong></p>'],
    ['empty text', '', ''],
  ])('%s', (_name, markdown, html) => {
    expect(markdownPreviewHtml(markdown)).toBe(html);
  });

  it('escapes the ampersand first', () => {
    expect(escapeHtml(`&lt; <>"'`)).toBe('&amp;lt; &lt;&gt;&quot;&#39;');
  });
});

describe('commandKey', () => {
  it.each([
    ['no command', null, undefined, ''],
    ['not a record', 'save', undefined, ''],
    ['its id', { id: 1, type: 'append' }, undefined, '1'],
    ['commandId wins', { id: 1 }, 'x', 'x'],
    ['an empty commandId gives way', { id: 7 }, '', '7'],
    ['the content without ids', { type: 'insert', markdown: 'a' }, null, '{"type":"insert","markdown":"a"}'],
    ['an empty id gives way to the content', { id: '', type: 'save' }, undefined, '{"id":"","type":"save"}'],
  ])('%s', (_name, command, commandId, key) => {
    expect(commandKey(command, commandId)).toBe(key);
  });
});

describe('planCommand', () => {
  const selection = (from: number, to: number): MarkdownSelection => ({
    from, to, anchor: from, head: to, empty: from === to, markdown: '', blockMarkdown: '', blockText: '', blockType: 'paragraph',
  });
  const ready = { ready: true, text: 'Intro  \n\n', selection: null };

  it.each([
    ['save while not ready', { type: 'save' }, { ...ready, ready: false }, { kind: 'save' }],
    ['anything else while not ready', { type: 'replaceAll', markdown: 'x' }, { ...ready, ready: false }, { kind: 'none' }],
    ['replaceAll', { type: 'replaceAll', markdown: 'x' }, ready, { kind: 'replaceAll', markdown: 'x' }],
    ['append after trailing white space', { type: 'append', markdown: 'x' }, ready, { kind: 'replaceAll', markdown: 'Intro\n\nx' }],
    ['append to an empty document', { type: 'append', markdown: 'x' }, { ...ready, text: ' \n' }, { kind: 'replaceAll', markdown: 'x' }],
    ['append without markdown', { type: 'append' }, { ...ready, text: '' }, { kind: 'replaceAll', markdown: '' }],
    ['replaceRange', { type: 'replaceRange', markdown: 'x', range: { from: 2, to: 4 } }, ready, { kind: 'replaceRange', markdown: 'x', range: { from: 2, to: 4 } }],
    ['replaceRange backwards inserts', { type: 'replaceRange', markdown: 'x', range: { from: 4, to: 2 } }, ready, { kind: 'insert', markdown: 'x', inline: false }],
    ['replaceRange without range inserts', { type: 'replaceRange', markdown: 'x', inline: true }, ready, { kind: 'insert', markdown: 'x', inline: true }],
    ['replaceSelection', { type: 'replaceSelection', markdown: 'x' }, { ...ready, selection: selection(3, 5) }, { kind: 'replaceRange', markdown: 'x', range: { from: 3, to: 5 } }],
    ['replaceSelection on an empty selection inserts', { type: 'replaceSelection', markdown: 'x' }, { ...ready, selection: selection(3, 3) }, { kind: 'insert', markdown: 'x', inline: false }],
    ['an unknown type inserts', { type: 'shout', markdown: 'x', inline: 'yes' }, ready, { kind: 'insert', markdown: 'x', inline: false }],
  ])('%s', (_name, command, context, step) => {
    expect(planCommand(command, context)).toEqual(step);
  });
});

describe('describeSelection', () => {
  const block = (text: string, start: number, end: number) => ({
    parent: { textContent: text, type: { name: 'heading' } },
    start: () => start,
    end: () => end,
  });

  it('describes a range and its block through the range reader', () => {
    const seen: Array<{ from: number; to: number }> = [];
    const described = describeSelection({ from: 2, to: 4, anchor: 4, head: 2, empty: false, $from: block('Title', 1, 6) }, (range) => {
      seen.push(range);
      return `md ${range.from}-${range.to}`;
    });
    expect(described).toEqual({
      from: 2, to: 4, anchor: 4, head: 2, empty: false, markdown: 'md 2-4', blockMarkdown: 'md 1-6', blockText: 'Title', blockType: 'heading',
    });
    expect(seen).toEqual([{ from: 2, to: 4 }, { from: 1, to: 6 }]);
  });

  it('fills what is missing and survives a failing reader', () => {
    const described = describeSelection({ from: Number.NaN, to: 3, $from: block('', 3, 3) }, () => {
      throw new Error('out of range');
    });
    expect(described).toEqual({
      from: 0, to: 3, anchor: 0, head: 3, empty: false, markdown: '', blockMarkdown: '', blockText: '', blockType: 'heading',
    });
  });
});

describe('editorFeatureSwitches', () => {
  it('takes boolean switches and keeps defaults for the rest', () => {
    const switches = editorFeatureSwitches({ latex: true, toolbar: false, table: 'no', unknown: true });
    expect(switches).toMatchObject({ latex: true, toolbar: false, table: true, imageBlock: false, codeMirror: true });
    expect(editorFeatureSwitches(null)).toEqual(editorFeatureSwitches({}));
  });
});
