// The rich editor, loaded only when a Markdown editor in rich mode mounts:
// this module and everything it imports (the editor, its views' runtime and
// its style sheets) end up in chunks of their own, outside the page entry.
import { Crepe } from '@milkdown/crepe';
import { parserCtx, serializerCtx } from '@milkdown/kit/core';
import '@milkdown/crepe/theme/common/style.css';
import '@milkdown/crepe/theme/frame.css';
import './crepe-theme.css';
import type { RichEditor, RichEditorOptions } from './rich-editor-types';

export function createRichEditor(root: HTMLElement, options: RichEditorOptions): RichEditor {
  const { features } = options;
  const crepe = new Crepe({
    root,
    defaultValue: options.text,
    features: {
      [Crepe.Feature.CodeMirror]: features.codeMirror,
      [Crepe.Feature.ListItem]: features.listItem,
      [Crepe.Feature.LinkTooltip]: features.linkTooltip,
      [Crepe.Feature.Cursor]: features.cursor,
      [Crepe.Feature.ImageBlock]: features.imageBlock,
      [Crepe.Feature.BlockEdit]: features.blockEdit,
      [Crepe.Feature.Toolbar]: features.toolbar,
      [Crepe.Feature.Placeholder]: features.placeholder,
      [Crepe.Feature.Table]: features.table,
      [Crepe.Feature.Latex]: features.latex,
      [Crepe.Feature.TopBar]: features.topBar,
      [Crepe.Feature.AI]: false,
    },
    featureConfigs: {
      [Crepe.Feature.Placeholder]: { text: options.placeholder, mode: 'block' },
      // The library's code block theme is dark; on a light page code blocks
      // take the editor's own colours instead. (An empty list would be filled
      // from the library's defaults; an extension holder is taken as given.)
      ...(options.dark ? {} : { [Crepe.Feature.CodeMirror]: { theme: { extension: [] } } }),
    },
  });
  return Object.assign(crepe, {
    // The editor writes Markdown in its own form (list markers, trailing line
    // break); a text read back through it compares like the editor's own.
    canonical: (markdown: string) =>
      crepe.editor.action((ctx) => {
        const doc = ctx.get(parserCtx)(markdown);
        return doc ? ctx.get(serializerCtx)(doc) : markdown;
      }),
  });
}
