// A page that mounts one widget with props a test sets and records every
// event the widget sends, for browser tests and benchmarks of the widgets.
import { flushSync, mount, unmount } from 'svelte';
import '../../index/app.css';
import CodeEditor from '../../widgets/code-editor/CodeEditor.svelte';
import MarkdownEditor from '../../widgets/markdown-editor/MarkdownEditor.svelte';
import TodoApp from '../../widgets/todo-app/TodoApp.svelte';
import TreeView from '../../widgets/tree-view/TreeView.svelte';
import { appConfigContextKey } from '../../screen/render/contexts';
import { parseAppConfig } from '../../screen/layout/parse-app-config';
import { stableProps, type StableProps } from '../../screen/render/stable-props.svelte';
import { createPage } from '../../index/page';
import { pageContexts } from '../../shell/page-contexts';


const page = createPage();

const widgets = { CodeEditor, MarkdownEditor, TodoApp, TreeView } as const;
type Recorded = [event: string, payload: unknown, at: number];

declare global {
  interface Window {
    __widgets: {
      events: Recorded[];
      /** `config`: a raw configuration offered under "orvex-app-config", as the shell does. */
      mount(name: keyof typeof widgets, props: Record<string, unknown>, config?: unknown): void;
      update(patch: Record<string, unknown>): void;
      unmount(): void;
      flush(): void;
    };
  }
}

// Props reach the widget as the node renderer hands them over: each entry
// reactive on its own, the values themselves plain (not deeply proxied).
let props: Record<string, unknown> = {};
let bag: StableProps | null = null;
let mounted: Record<string, unknown> | null = null;
const events: Recorded[] = [];
const record = (event: string) => (payload: unknown) => void events.push([event, payload, performance.now()]);

window.__widgets = {
  events,
  mount(name, initial, config) {
    props = {
      ...initial,
      onValueChange: record('valueChange'),
      onDirtyChange: record('dirtyChange'),
      onSelectionChange: record('selectionChange'),
      onSave: record('save'),
    };
    bag = stableProps(props);
    const parsed = config === undefined ? undefined : parseAppConfig(config);
    const context: Map<unknown, unknown> = pageContexts(page);
    if (parsed) context.set(appConfigContextKey, () => parsed);
    mounted = mount(widgets[name] as typeof CodeEditor, { target: document.getElementById('app')!, props: bag.view, context });
    flushSync();
  },
  update(patch) {
    props = { ...props, ...patch };
    bag?.update(props);
    flushSync();
  },
  unmount() {
    if (mounted) void unmount(mounted);
    mounted = null;
  },
  flush: () => flushSync(),
};
