import { afterEach, describe, expect, it, vi } from 'vitest';
import { flushSync, mount, tick, unmount } from 'svelte';
import { fakeRichEditor } from './fake-rich-editor';
import type { RichEditorModules } from './rich-editor-types';

const loader = vi.hoisted(() => ({ load: vi.fn<() => Promise<RichEditorModules>>() }));
vi.mock('./rich-editor', () => ({ loadRichEditor: loader.load }));

const { default: MarkdownEditor } = await import('./MarkdownEditor.svelte');

let component: Record<string, unknown> | null = null;
afterEach(() => {
  if (component) unmount(component);
  component = null;
  document.body.innerHTML = '';
  loader.load.mockReset();
});

function render(props: Record<string, unknown>) {
  const events: Array<[string, unknown]> = [];
  const state: Record<string, unknown> = $state({
    ...props,
    onValueChange: (value: unknown) => events.push(['value', value]),
    onDirtyChange: (value: unknown) => events.push(['dirty', value]),
    onSave: (value: unknown) => events.push(['save', value]),
  });
  const outside = document.createElement('button');
  const target = document.createElement('div');
  document.body.append(outside, target);
  component = mount(MarkdownEditor, { target, props: state });
  flushSync();
  return { state, events, outside };
}

const box = () => document.querySelector<HTMLElement>('.markdown-editor')!;
const area = () => document.querySelector('textarea')!;
const pressSave = (key = 's', init: KeyboardEventInit = { ctrlKey: true }) => {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init });
  (document.activeElement ?? document.body).dispatchEvent(event);
  return event;
};
const settle = async () => {
  for (let round = 0; round < 5; round += 1) await tick();
  flushSync();
};

describe('MarkdownEditor in source mode', () => {
  it('edits the text beside its preview and loads no editor', () => {
    const { state, events } = render({ engine: 'source', value: '# T\n\nA **b** <i>', savedValue: '# T\n\nA **b** <i>', minHeight: '10rem' });
    expect(loader.load).not.toHaveBeenCalled();
    expect(box().dataset.engine).toBe('source');
    expect(box().style.getPropertyValue('--markdown-editor-min-height').trim()).toBe('10rem');
    expect(area().value).toBe('# T\n\nA **b** <i>');
    expect(document.querySelector('[data-language]')!.getAttribute('data-language')).toBe('markdown');
    expect(document.querySelector('[data-markdown-preview]')!.innerHTML).toContain('<h1>T</h1><p>A <strong>b</strong> &lt;i&gt;</p>');
    expect(document.querySelector('[data-markdown-preview] i')).toBeNull();

    events.length = 0;
    area().value = '# T!';
    area().dispatchEvent(new Event('input', { bubbles: true }));
    flushSync();
    expect(events).toEqual([['value', '# T!'], ['dirty', { value: true, dirty: true, markdown: '# T!' }]]);
    expect(document.querySelector('[data-markdown-preview] h1')!.textContent).toBe('T!');

    state.command = { id: 1, type: 'replaceAll', markdown: 'gone' };
    flushSync();
    expect(area().value).toBe('# T!');
    state.command = { id: 2, type: 'save' };
    flushSync();
    expect(events.at(-1)).toEqual(['save', { value: '# T!', markdown: '# T!', dirty: true, selection: null }]);
  });

  it('hides the preview on request', () => {
    render({ engine: 'source', preview: false });
    expect(document.querySelector('[data-markdown-preview]')).toBeNull();
    expect(area().placeholder).toBe('Write Markdown...');
  });

  it('saves on Ctrl+S or Cmd+S inside the editor only', () => {
    const { events, outside } = render({ engine: 'source', value: 'x' });
    area().focus();
    const inside = pressSave();
    const upper = pressSave('S', { metaKey: true });
    expect([inside.defaultPrevented, upper.defaultPrevented]).toEqual([true, true]);
    expect(events.filter(([name]) => name === 'save')).toHaveLength(2);
    outside.focus();
    expect(pressSave().defaultPrevented).toBe(false);
    area().focus();
    expect(pressSave('s', {}).defaultPrevented).toBe(false);
    expect(events.filter(([name]) => name === 'save')).toHaveLength(2);
  });
});

describe('MarkdownEditor with the rich editor', () => {
  it('shows the editor host while loading, then the editor', async () => {
    const editor = fakeRichEditor();
    let finish = () => undefined as void;
    loader.load.mockReturnValue(new Promise((resolve) => (finish = () => resolve(editor.modules))));
    render({ value: 'Hello', readonly: true });
    expect(box().dataset.engine).toBe('crepe');
    expect(document.querySelector('[aria-label="Markdown editor"]')!.classList.contains('markdown-crepe-editor')).toBe(true);
    expect(box().textContent).toContain('Loading editor...');
    finish();
    await settle();
    expect(box().textContent).not.toContain('Loading editor...');
    expect(editor.doc).toBe('Hello\n');
    expect(editor.readonly).toBe(true);
  });

  it('falls back to source mode with a notice when loading fails', async () => {
    loader.load.mockRejectedValue(new Error('chunk missing'));
    const { events } = render({ value: 'Kept', features: { latex: true } });
    await settle();
    expect(box().dataset.engine).toBe('source');
    expect(area().value).toBe('Kept');
    expect(box().textContent).toContain('Crepe editor could not be loaded. Source mode is active.');
    expect(box().textContent).not.toContain('chunk missing');
    area().value = 'Kept!';
    area().dispatchEvent(new Event('input', { bubbles: true }));
    expect(events.at(-2)).toEqual(['value', 'Kept!']);
  });
});
