// A stand-in for the rich editor chunk in unit tests: a text document, the
// listeners the session registers, and an editor-like form of Markdown (a
// trailing line break, as the real editor writes it).
import type { RichEditor, RichEditorModules, RichEditorUtils } from './rich-editor-types';
import type { EditorSelectionLike } from './selection';

const canonical = (markdown: string) => (markdown === '' || markdown.endsWith('\n') ? markdown : `${markdown}\n`);

export interface FakeRichEditor {
  modules: RichEditorModules;
  /** The document as the editor holds it. */
  readonly doc: string;
  readonly created: number;
  readonly destroyed: number;
  readonly readonly: boolean | undefined;
  /** The user types: the document changes and the change listener reports it. */
  type(markdown: string): void;
  /** The user types and the editor has not reported it yet. */
  typeUnreported(markdown: string): void;
  select(selection: EditorSelectionLike): void;
}

export function fakeRichEditor(options: { failCreate?: string; whileCreating?: () => void } = {}): FakeRichEditor {
  let doc = '';
  let created = 0;
  let destroyed = 0;
  let readonly: boolean | undefined;
  let markdownUpdated: ((ctx: unknown, markdown: string, previous: string) => void) | null = null;
  let selectionUpdated: ((ctx: unknown, selection: EditorSelectionLike, previous: unknown) => void) | null = null;
  let mounted: ((ctx: unknown) => void) | null = null;

  const run = (fn: (ctx: never) => unknown) => fn(undefined as never);
  const utils = {
    replaceAll: (markdown: string) => () => void (doc = canonical(markdown)),
    replaceRange: (markdown: string, range: { from: number; to: number }) => () =>
      void (doc = canonical(doc.slice(0, range.from) + markdown + doc.slice(range.to))),
    insert: (markdown: string) => () => void (doc = canonical(doc.replace(/\n$/, '') + markdown)),
    getMarkdown: (range?: { from: number; to: number }) => () => (range ? doc.slice(range.from, range.to) : doc),
  } as unknown as RichEditorUtils;

  const createRichEditor = (_root: HTMLElement, setup: { text: string }): RichEditor =>
    ({
      async create() {
        if (options.failCreate) throw new Error(options.failCreate);
        created += 1;
        options.whileCreating?.();
        doc = canonical(setup.text);
        mounted?.(undefined);
      },
      async destroy() {
        destroyed += 1;
      },
      setReadonly(flag: boolean) {
        readonly = flag;
      },
      getMarkdown: () => doc,
      on(fn: (api: unknown) => void) {
        fn({
          markdownUpdated: (listener: typeof markdownUpdated) => (markdownUpdated = listener),
          selectionUpdated: (listener: typeof selectionUpdated) => (selectionUpdated = listener),
          mounted: (listener: typeof mounted) => (mounted = listener),
        });
      },
      editor: { action: run },
      canonical,
    }) as unknown as RichEditor;

  return {
    modules: { createRichEditor, utils },
    get doc() {
      return doc;
    },
    get created() {
      return created;
    },
    get destroyed() {
      return destroyed;
    },
    get readonly() {
      return readonly;
    },
    type(markdown) {
      const previous = doc;
      doc = markdown;
      markdownUpdated?.(undefined, markdown, previous);
    },
    typeUnreported(markdown) {
      doc = markdown;
    },
    select(selection) {
      selectionUpdated?.(undefined, selection, null);
    },
  };
}
