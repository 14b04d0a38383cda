import { afterEach, describe, expect, it } from 'vitest';
import { fakeRichEditor, type FakeRichEditor } from './fake-rich-editor';
import { editorFeatureSwitches } from './features';
import { MarkdownEditorSession, type MarkdownEditorView } from './session';

type Event = [string, unknown];

function startSession(load: () => Promise<FakeRichEditor['modules']>) {
  const events: Event[] = [];
  const views: MarkdownEditorView[] = [];
  const session = new MarkdownEditorSession(
    () => ({
      onValueChange: (markdown) => events.push(['value', markdown]),
      onDirtyChange: (change) => events.push(['dirty', change]),
      onSelectionChange: (selection) => events.push(['selection', selection]),
      onSave: (save) => events.push(['save', save]),
    }),
    (view) => views.push(view),
    load,
  );
  return { session, events, views };
}

const host = () => {
  const element = document.createElement('div');
  document.body.append(element);
  return element;
};
const setup = { features: editorFeatureSwitches({}), placeholder: 'Write Markdown...' };

afterEach(() => {
  document.body.innerHTML = '';
});

describe('MarkdownEditorSession with a rich editor', () => {
  async function ready(value: string, savedValue?: string) {
    const editor = fakeRichEditor();
    const started = startSession(async () => editor.modules);
    started.session.syncDocument(value, '', savedValue);
    started.session.start();
    await started.session.loadEditor(host(), setup);
    return { ...started, editor };
  }

  it('reports dirty once when typing starts and clean when the saved text is back', async () => {
    const { session, events, editor, views } = await ready('# Doc', '# Doc');
    expect(views.at(-1)).toMatchObject({ ready: true, loading: false, loadError: '' });
    // The editor writes the document in its own form; that is no change.
    expect(events).toEqual([['dirty', { value: false, dirty: false, markdown: '# Doc' }]]);
    events.length = 0;
    editor.type('# Doc!\n');
    editor.type('# Doc!!\n');
    editor.type('# Doc\n');
    expect(events).toEqual([
      ['value', '# Doc!\n'],
      ['dirty', { value: true, dirty: true, markdown: '# Doc!\n' }],
      ['value', '# Doc!!\n'],
      ['value', '# Doc\n'],
      ['dirty', { value: false, dirty: false, markdown: '# Doc\n' }],
    ]);
    expect(session.view.text).toBe('# Doc\n');
  });

  it('takes a new screen document into the editor without reporting it back', async () => {
    const { session, events, editor } = await ready('one');
    events.length = 0;
    session.syncDocument('one', '', undefined);
    expect(editor.doc).toBe('one\n');
    session.syncDocument('two', '', undefined);
    expect(editor.doc).toBe('two\n');
    expect(events).toEqual([]);
    // Without savedValue each new screen document is the baseline.
    editor.type('two, edited\n');
    session.syncDocument('two, edited\n', '', undefined);
    expect(events.filter(([name]) => name === 'dirty').map(([, change]) => (change as { dirty: boolean }).dirty)).toEqual([true, false]);
  });

  it('runs a command once per identity and reports what it changed', async () => {
    const { session, events, editor } = await ready('');
    events.length = 0;
    const append = { id: 1, type: 'append', markdown: 'x' };
    session.takeCommand(append, undefined);
    session.takeCommand({ ...append }, undefined);
    expect(editor.doc).toBe('x\n');
    session.takeCommand({ ...append, id: 2 }, undefined);
    expect(editor.doc).toBe('x\n\nx\n');
    session.takeCommand({ ...append, id: 2 }, 'c-1');
    expect(editor.doc).toBe('x\n\nx\n\nx\n');
    expect(events.filter(([name]) => name === 'value')).toEqual([
      ['value', 'x\n'],
      ['value', 'x\n\nx\n'],
      ['value', 'x\n\nx\n\nx\n'],
    ]);
  });

  it('replaces the selection the editor reported, and saves with it', async () => {
    const { session, events, editor } = await ready('abcdef');
    editor.select({ from: 1, to: 3, empty: false, $from: { parent: { textContent: 'abcdef', type: { name: 'paragraph' } }, start: () => 0, end: () => 6 } });
    await Promise.resolve();
    expect(events.at(-1)).toEqual(['selection', expect.objectContaining({ from: 1, to: 3, markdown: 'bc', blockMarkdown: 'abcdef', blockType: 'paragraph' })]);
    session.takeCommand({ id: 'r', type: 'replaceSelection', markdown: 'X' }, undefined);
    expect(editor.doc).toBe('aXdef\n');
    session.takeCommand({ id: 's', type: 'save' }, undefined);
    expect(events.at(-1)).toEqual(['save', { value: 'aXdef\n', markdown: 'aXdef\n', dirty: true, selection: expect.objectContaining({ from: 1, to: 3 }) }]);
  });

  it('saves what the editor shows, even before its change listener reported it', async () => {
    const { session, events, editor } = await ready('a');
    events.length = 0;
    editor.typeUnreported('ab\n');
    session.save();
    expect(events).toEqual([
      ['value', 'ab\n'],
      ['dirty', { value: true, dirty: true, markdown: 'ab\n' }],
      ['save', { value: 'ab\n', markdown: 'ab\n', dirty: true, selection: null }],
    ]);
  });

  it('applies readonly now and later', async () => {
    const editor = fakeRichEditor();
    const { session } = startSession(async () => editor.modules);
    session.setReadonly(true);
    session.start();
    await session.loadEditor(host(), setup);
    expect(editor.readonly).toBe(true);
    session.setReadonly(false);
    expect(editor.readonly).toBe(false);
  });
});

describe('MarkdownEditorSession without a ready editor', () => {
  it('drops commands other than save, and does not run them later', async () => {
    const editor = fakeRichEditor();
    let finish: () => void = () => undefined;
    const { session, events } = startSession(() => new Promise((resolve) => (finish = () => resolve(editor.modules))));
    session.start();
    const loading = session.loadEditor(host(), setup);
    session.takeCommand({ id: 1, type: 'save' }, undefined);
    session.takeCommand({ id: 2, type: 'replaceAll', markdown: 'lost' }, undefined);
    finish();
    await loading;
    session.takeCommand({ id: 2, type: 'replaceAll', markdown: 'lost' }, undefined);
    expect(editor.doc).toBe('');
    expect(events.filter(([name]) => name === 'save')).toHaveLength(1);
  });

  it.each([
    ['the chunks fail to load', () => Promise.reject(new Error('chunk failed')), 'chunk failed'],
    ['the editor fails to start', async () => fakeRichEditor({ failCreate: 'no view' }).modules, 'no view'],
    ['a failure without a message', () => Promise.reject('offline'), 'offline'],
  ])('keeps the error when %s, and the source text works on', async (_name, load, error) => {
    const { session, events, views } = startSession(load as () => Promise<FakeRichEditor['modules']>);
    session.syncDocument('text', '', undefined);
    session.start();
    await session.loadEditor(host(), setup);
    expect(views.at(-1)).toEqual({ text: 'text', ready: false, loading: false, loadError: error });
    session.documentChange('text!');
    expect(events.at(-2)).toEqual(['value', 'text!']);
    expect(events.at(-1)).toEqual(['dirty', { value: true, dirty: true, markdown: 'text!' }]);
  });

  it('destroys an editor that finished starting after unmount, and reports nothing', async () => {
    let stop = () => undefined as void;
    const editor = fakeRichEditor({ whileCreating: () => stop() });
    const { session, events, views } = startSession(async () => editor.modules);
    stop = () => session.stop();
    session.syncDocument('a', '', 'b');
    events.length = 0;
    session.start();
    const loading = session.loadEditor(host(), setup);
    const seen = views.length;
    await loading;
    expect([editor.created, editor.destroyed]).toEqual([1, 1]);
    expect(views.length).toBe(seen);
    expect(events).toEqual([]);
    expect(session.view.ready).toBe(false);
  });

  it('stops when the host element left the page while loading', async () => {
    const editor = fakeRichEditor();
    const { session } = startSession(async () => editor.modules);
    session.start();
    const element = host();
    const loading = session.loadEditor(element, setup);
    element.remove();
    await loading;
    expect(editor.created).toBe(0);
    expect(session.view).toMatchObject({ ready: false, loading: false });
  });
});
