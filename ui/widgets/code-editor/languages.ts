// The languages the code editor names in its header, and the line count it
// shows beside the name.

export const codeLanguages: Readonly<Record<string, string>> = Object.freeze({
  json: 'JSON',
  yaml: 'YAML',
  xml: 'XML',
  javascript: 'JavaScript',
  typescript: 'TypeScript',
  markdown: 'Markdown',
  jsonsata: 'JSONSata',
  text: 'Text',
});

/** A known language id, trimmed and lower-cased; anything else is "text". */
export function normalizeCodeLanguage(language: unknown): string {
  if (typeof language !== 'string') return 'text';
  const id = language.trim().toLowerCase();
  return Object.hasOwn(codeLanguages, id) ? id : 'text';
}

export function codeLanguageLabel(language: unknown): string {
  return codeLanguages[normalizeCodeLanguage(language)] ?? 'Text';
}

/** Lines as the gutter numbers them: a trailing line break opens one more line. */
export function countLines(text: unknown): number {
  if (typeof text !== 'string' || text === '') return 1;
  return text.split(/\r?\n/).length;
}

/** "1 line", "12 lines". */
export function lineCountText(count: number): string {
  return count === 1 ? '1 line' : `${count} lines`;
}

/** The text a prop holds; anything that is not a text reads as empty. */
export function textOf(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

export interface CodeEditorContract {
  engine: 'codemirror';
  language: string;
  value: string;
  readonly: boolean;
  validate: boolean;
}

export function codeEditorContract(language: unknown, value: unknown, readonly?: boolean, validate?: boolean): CodeEditorContract {
  return {
    engine: 'codemirror',
    language: normalizeCodeLanguage(language),
    value: textOf(value),
    readonly: readonly ?? false,
    validate: validate ?? true,
  };
}
