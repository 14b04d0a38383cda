// Commands a screen sends the Markdown editor: each runs once per identity,
// and what it does to the document is decided here, apart from the editor.
import { isRecord } from '../../client/base/json-record';
import type { MarkdownSelection } from './selection';

export interface MarkdownEditorCommand {
  id?: unknown;
  type?: unknown;
  markdown?: unknown;
  range?: unknown;
  inline?: unknown;
}

export interface DocumentRange {
  from: number;
  to: number;
}

export type EditorStep =
  | { kind: 'none' }
  | { kind: 'save' }
  | { kind: 'replaceAll'; markdown: string }
  | { kind: 'replaceRange'; markdown: string; range: DocumentRange }
  | { kind: 'insert'; markdown: string; inline: boolean };

const present = (value: unknown) => value !== undefined && value !== null && value !== '';

/** The command's identity: `commandId`, else its `id`, else its whole content. */
export function commandKey(command: unknown, commandId?: unknown): string {
  if (!isRecord(command)) return '';
  if (present(commandId)) return String(commandId);
  if (present(command.id)) return String(command.id);
  try {
    return JSON.stringify(command) ?? '';
  } catch {
    return String(command);
  }
}

export interface CommandContext {
  /** An editor is ready to take the change. */
  ready: boolean;
  text: string;
  selection: MarkdownSelection | null;
}

export function planCommand(command: MarkdownEditorCommand | null | undefined, context: CommandContext): EditorStep {
  if (!command) return { kind: 'none' };
  if (command.type === 'save') return { kind: 'save' };
  if (!context.ready) return { kind: 'none' };
  const markdown = typeof command.markdown === 'string' ? command.markdown : '';
  switch (command.type) {
    case 'replaceAll':
      return { kind: 'replaceAll', markdown };
    case 'append': {
      const base = context.text.trimEnd();
      return { kind: 'replaceAll', markdown: base === '' ? markdown : `${base}\n\n${markdown}` };
    }
    case 'replaceRange': {
      const range = validRange(command.range);
      if (range) return { kind: 'replaceRange', markdown, range };
      break;
    }
    case 'replaceSelection': {
      const selection = context.selection;
      if (selection && !selection.empty) return { kind: 'replaceRange', markdown, range: { from: selection.from, to: selection.to } };
      break;
    }
  }
  return { kind: 'insert', markdown, inline: command.inline === true };
}

function validRange(range: unknown): DocumentRange | null {
  if (!isRecord(range)) return null;
  const { from, to } = range;
  if (typeof from !== 'number' || typeof to !== 'number' || !Number.isFinite(from) || !Number.isFinite(to) || from > to) return null;
  return { from, to };
}
