// What the screen hears about the editor's selection: positions, the selected
// Markdown and the block the selection starts in.

export interface MarkdownSelection {
  from: number;
  to: number;
  anchor: number;
  head: number;
  empty: boolean;
  markdown: string;
  blockMarkdown: string;
  blockText: string;
  blockType: string;
}

/** The parts of an editor selection read here (a ProseMirror selection fits). */
export interface EditorSelectionLike {
  from?: unknown;
  to?: unknown;
  anchor?: unknown;
  head?: unknown;
  empty?: unknown;
  $from?: {
    parent?: { textContent?: unknown; type?: { name?: unknown } };
    start?: () => number;
    end?: () => number;
  };
}

export type RangeMarkdown = (range: { from: number; to: number }) => string;

const position = (value: unknown, fallback = 0) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

interface SelectionBlock {
  from: number;
  to: number;
  text: string;
  type: string;
}

export function selectionBlock(selection: EditorSelectionLike): SelectionBlock {
  const start = selection.$from;
  const from = position(safely(() => start?.start?.()));
  const to = position(safely(() => start?.end?.()), from);
  const text = start?.parent?.textContent;
  const type = start?.parent?.type?.name;
  return { from, to, text: typeof text === 'string' ? text : '', type: typeof type === 'string' ? type : '' };
}

export function describeSelection(selection: EditorSelectionLike, markdownOf: RangeMarkdown): MarkdownSelection {
  const from = position(selection.from);
  const to = position(selection.to);
  const empty = typeof selection.empty === 'boolean' ? selection.empty : from === to;
  const block = selectionBlock(selection);
  const rangeMarkdown = (range: { from: number; to: number }) => safely(() => markdownOf(range)) ?? '';
  return {
    from,
    to,
    anchor: position(selection.anchor, from),
    head: position(selection.head, to),
    empty,
    markdown: empty ? '' : rangeMarkdown({ from, to }),
    blockMarkdown: block.to > block.from ? rangeMarkdown({ from: block.from, to: block.to }) : '',
    blockText: block.text,
    blockType: block.type,
  };
}

function safely<T>(read: () => T): T | undefined {
  try {
    return read();
  } catch {
    return undefined;
  }
}
