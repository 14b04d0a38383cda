// What the Markdown editor's session calls on the rich editor chunk, so tests
// can stand in for the real editor and the chunk can name its own shape
// without importing the module that loads it.
import type { Ctx } from '@milkdown/kit/ctx';
import type * as MilkdownUtils from '@milkdown/kit/utils';
import type { EditorFeatureSwitches } from './features';
import type { EditorSelectionLike } from './selection';

export interface RichEditorOptions {
  text: string;
  features: EditorFeatureSwitches;
  placeholder: string;
  /** The page is dark when the editor starts. */
  dark: boolean;
}

export interface RichEditorListeners {
  markdownUpdated(fn: (ctx: unknown, markdown: string, previous: string) => void): unknown;
  selectionUpdated(fn: (ctx: unknown, selection: EditorSelectionLike, previous: unknown) => void): unknown;
  mounted(fn: (ctx: unknown) => void): unknown;
}

export interface RichEditor {
  create(): Promise<unknown>;
  destroy(): Promise<unknown>;
  setReadonly(readonly: boolean): unknown;
  getMarkdown(): string;
  on(fn: (api: RichEditorListeners) => void): unknown;
  editor: { action<T>(fn: (ctx: Ctx) => T): T };
  /** The text as the editor would write it back. */
  canonical(markdown: string): string;
}

/** The document functions of the editor's utility module. */
export type RichEditorUtils = Pick<typeof MilkdownUtils, 'replaceAll' | 'replaceRange' | 'insert' | 'getMarkdown'>;

export interface RichEditorModules {
  createRichEditor(root: HTMLElement, options: RichEditorOptions): RichEditor;
  utils: RichEditorUtils;
}
