// The seam between the Markdown editor's session and the rich editor chunk:
// the chunk is fetched here, on first use.
import type { RichEditorModules } from './rich-editor-types';

/** Both chunks, fetched in parallel on first use; later calls reuse them. */
export async function loadRichEditor(): Promise<RichEditorModules> {
  const [editor, utils] = await Promise.all([import('./crepe-editor'), import('@milkdown/kit/utils')]);
  return { createRichEditor: editor.createRichEditor, utils };
}
