// One Markdown editor's life: the current text, its baseline and dirty flag,
// the commands a screen sends, and the rich editor loaded behind a seam. The
// component renders what `publish` hands it and forwards its inputs here.
import { failureText } from '../../client/errors/failure-text';
import { externalText } from '../code-editor/external-text';
import { commandKey, planCommand, type MarkdownEditorCommand } from './commands';
import type { EditorFeatureSwitches } from './features';
import { loadRichEditor } from './rich-editor';
import type { RichEditor, RichEditorModules, RichEditorUtils } from './rich-editor-types';
import { describeSelection, type MarkdownSelection } from './selection';

export interface MarkdownDirtyChange {
  value: boolean;
  dirty: boolean;
  markdown: string;
}

export interface MarkdownSave {
  value: string;
  markdown: string;
  dirty: boolean;
  selection: MarkdownSelection | null;
}

export interface MarkdownEditorEvents {
  onValueChange?: (markdown: string) => void;
  onDirtyChange?: (change: MarkdownDirtyChange) => void;
  onSelectionChange?: (selection: MarkdownSelection) => void;
  onSave?: (save: MarkdownSave) => void;
}

export interface MarkdownEditorView {
  text: string;
  ready: boolean;
  loading: boolean;
  loadError: string;
}

export interface RichEditorSetup {
  features: EditorFeatureSwitches;
  placeholder: string;
}

const optionalText = (value: unknown) => (typeof value === 'string' ? value : undefined);

export class MarkdownEditorSession {
  readonly #events: () => MarkdownEditorEvents;
  readonly #publish: (view: MarkdownEditorView) => void;
  readonly #load: () => Promise<RichEditorModules>;

  #text = '';
  #lastExternal: string | undefined = undefined;
  #baseline = '';
  #reportedDirty: boolean | undefined = undefined;
  #dirty = false;
  #selection: MarkdownSelection | null = null;
  #commandKey = '';
  #readonly = false;

  #editor: RichEditor | null = null;
  #utils: RichEditorUtils | null = null;
  /** The editor's own form of a text, once an editor has mounted. */
  #canonical: ((markdown: string) => string) | null = null;
  #ready = false;
  #loading = false;
  #loadError = '';
  #mounted = false;
  #stopped = false;
  #baselineCanonical: { of: string; canonical: string } | null = null;

  constructor(
    events: () => MarkdownEditorEvents,
    publish: (view: MarkdownEditorView) => void,
    load: () => Promise<RichEditorModules> = loadRichEditor,
  ) {
    this.#events = events;
    this.#publish = publish;
    this.#load = load;
  }

  get view(): MarkdownEditorView {
    return { text: this.#text, ready: this.#ready, loading: this.#loading, loadError: this.#loadError };
  }

  start(): void {
    this.#mounted = true;
  }

  stop(): void {
    this.#mounted = false;
    this.#stopped = true;
    const editor = this.#editor;
    this.#dropEditor();
    if (editor) quietly(() => editor.destroy());
  }

  /** The screen's document and baseline; runs whenever they change. */
  syncDocument(value: unknown, defaultValue: unknown, savedValue: unknown): void {
    const external = externalText(value, defaultValue);
    if (external !== this.#lastExternal) {
      this.#lastExternal = external;
      if (external !== this.#text) {
        this.#text = external;
        if (this.#ready && this.#editor && this.#utils) this.#editor.editor.action(this.#utils.replaceAll(external, true));
        this.#emitView();
      }
    }
    const baseline = optionalText(savedValue) ?? this.#lastExternal ?? optionalText(defaultValue) ?? '';
    if (baseline !== this.#baseline) {
      this.#baseline = baseline;
      this.#updateDirty();
    }
  }

  setReadonly(readonly: boolean): void {
    this.#readonly = readonly;
    if (this.#ready) this.#editor?.setReadonly(readonly);
  }

  /** Runs `command` unless a command of the same identity ran last. */
  takeCommand(command: unknown, commandId: unknown): void {
    const key = commandKey(command, commandId);
    if (key === '' || key === this.#commandKey) return;
    this.#commandKey = key;
    this.runEditorCommand(command as MarkdownEditorCommand);
  }

  runEditorCommand(command: MarkdownEditorCommand | null): void {
    const editor = this.#ready ? this.#editor : null;
    const utils = this.#utils;
    if (editor) this.#takeEditorText(editor);
    const step = planCommand(command, { ready: editor !== null && utils !== null, text: this.#text, selection: this.#selection });
    if (step.kind === 'save') return this.save();
    if (step.kind === 'none' || !editor || !utils) return;
    if (step.kind === 'replaceAll') editor.editor.action(utils.replaceAll(step.markdown, true));
    else if (step.kind === 'replaceRange') editor.editor.action(utils.replaceRange(step.markdown, step.range));
    else editor.editor.action(utils.insert(step.markdown, step.inline));
    // A whole-document replacement resets the editor's state, which its change
    // listener never reports: take the result over here.
    this.#takeEditorText(editor);
  }

  /** A new text from the source editor or the rich editor. */
  documentChange(markdown: string): void {
    this.#text = markdown;
    this.#emitView();
    this.#events().onValueChange?.(markdown);
    this.#updateDirty();
  }

  save(): void {
    // The editor reports typing a moment late; save what it shows now.
    if (this.#ready && this.#editor) this.#takeEditorText(this.#editor);
    this.#events().onSave?.({ value: this.#text, markdown: this.#text, dirty: this.#dirty, selection: this.#selection });
  }

  /** Loads and starts the rich editor on `host`; a failure leaves the session in source mode. */
  async loadEditor(host: HTMLElement | null, setup: RichEditorSetup): Promise<void> {
    if (!host || this.#editor || this.#loading) return;
    this.#loading = true;
    this.#loadError = '';
    this.#emitView();
    let created: RichEditor | null = null;
    try {
      const modules = await this.#load();
      if (!this.#mounted || !host.isConnected) return;
      const dark = host.ownerDocument.documentElement.classList.contains('dark');
      const editor = modules.createRichEditor(host, { text: this.#text, dark, ...setup });
      created = editor;
      this.#listen(editor, modules.utils);
      await editor.create();
      if (!this.#mounted) {
        quietly(() => editor.destroy());
        return;
      }
      editor.setReadonly(this.#readonly);
      this.#editor = editor;
      this.#utils = modules.utils;
      this.#ready = true;
    } catch (failure) {
      this.#loadError = failureText(failure) || String(failure) || 'The editor could not be loaded.';
      this.#dropEditor();
      if (created) {
        const failed = created;
        quietly(() => failed.destroy());
      }
    } finally {
      if (this.#mounted) {
        this.#loading = false;
        this.#emitView();
      }
    }
  }

  #listen(editor: RichEditor, utils: RichEditorUtils): void {
    editor.on((api) => {
      api.markdownUpdated((_ctx, markdown) => {
        if (this.#mounted && this.#editorTextDiffers(markdown)) this.documentChange(markdown);
      });
      api.selectionUpdated((_ctx, selection) => {
        // Reported while the transaction applies: read the document once the view holds it.
        queueMicrotask(() => {
          if (!this.#mounted) return;
          const described = describeSelection(selection, (range) => editor.editor.action(utils.getMarkdown(range)));
          this.#selection = described;
          this.#events().onSelectionChange?.(described);
        });
      });
      api.mounted(() => {
        if (!this.#mounted) return;
        this.#canonical = (markdown) => editor.canonical(markdown);
        this.#baselineCanonical = null;
        this.#text = editor.getMarkdown();
        this.#emitView();
        this.#updateDirty();
      });
    });
  }

  #takeEditorText(editor: RichEditor): void {
    let markdown: string;
    try {
      markdown = editor.getMarkdown();
    } catch {
      return;
    }
    if (this.#editorTextDiffers(markdown)) this.documentChange(markdown);
  }

  #editorTextDiffers(markdown: string): boolean {
    return markdown !== this.#text && markdown !== this.#canonicalOf(this.#text);
  }

  #updateDirty(): void {
    const dirty = this.#text !== this.#baseline && this.#canonicalOf(this.#text) !== this.#canonicalBaseline();
    this.#dirty = dirty;
    if (dirty === this.#reportedDirty) return;
    this.#reportedDirty = dirty;
    this.#events().onDirtyChange?.({ value: dirty, dirty, markdown: this.#text });
  }

  #canonicalBaseline(): string {
    if (!this.#canonical) return this.#baseline;
    const memo = this.#baselineCanonical;
    if (memo?.of === this.#baseline) return memo.canonical;
    const canonical = this.#canonicalOf(this.#baseline);
    this.#baselineCanonical = { of: this.#baseline, canonical };
    return canonical;
  }

  #canonicalOf(markdown: string): string {
    if (!this.#canonical) return markdown;
    try {
      return this.#canonical(markdown);
    } catch {
      return markdown;
    }
  }

  #dropEditor(): void {
    this.#editor = null;
    this.#utils = null;
    this.#canonical = null;
    this.#baselineCanonical = null;
    this.#ready = false;
  }

  #emitView(): void {
    if (!this.#stopped) this.#publish(this.view);
  }
}

function quietly(run: () => Promise<unknown>): void {
  try {
    void run().catch(() => undefined);
  } catch {
    // A failing teardown leaves nothing to clean up here.
  }
}
