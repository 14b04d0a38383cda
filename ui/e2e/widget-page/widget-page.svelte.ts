// A page that mounts one widget with props a test sets and records every
// event the widget sends, for browser tests and benchmarks of the widgets.
import { flushSync, mount, unmount } from 'svelte';
import '../../index/app.css';
import CodeEditor from '../../widgets/code-editor/CodeEditor.svelte';
import MarkdownEditor from '../../widgets/markdown-editor/MarkdownEditor.svelte';
import TreeView from '../../widgets/tree-view/TreeView.svelte';

const widgets = { CodeEditor, MarkdownEditor, TreeView } as const;
type Recorded = [event: string, payload: unknown, at: number];

declare global {
  interface Window {
    __widgets: {
      events: Recorded[];
      mount(name: keyof typeof widgets, props: Record<string, unknown>): void;
      update(patch: Record<string, unknown>): void;
      unmount(): void;
      flush(): void;
    };
  }
}

let props: Record<string, unknown> = {};
let mounted: Record<string, unknown> | null = null;
const events: Recorded[] = [];
const record = (event: string) => (payload: unknown) => void events.push([event, payload, performance.now()]);

window.__widgets = {
  events,
  mount(name, initial) {
    const next = $state({
      ...initial,
      onValueChange: record('valueChange'),
      onDirtyChange: record('dirtyChange'),
      onSelectionChange: record('selectionChange'),
      onSave: record('save'),
    });
    props = next;
    mounted = mount(widgets[name] as typeof CodeEditor, { target: document.getElementById('app')!, props });
    flushSync();
  },
  update(patch) {
    Object.assign(props, patch);
    flushSync();
  },
  unmount() {
    if (mounted) void unmount(mounted);
    mounted = null;
  },
  flush: () => flushSync(),
};
