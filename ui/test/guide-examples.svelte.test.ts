// The authoring guide (docs/authoring-guide.md) shows configuration only as
// files of docs/examples: every JSON block in it is marked with the file it
// is, and must be that file. Each file then goes through the page's own
// checks and is drawn: the configuration is parsed and validated, and every
// route, both error screens included, draws its screen without a resource
// error. A guide that drifts from the runtime fails here.
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, type FakeHost } from './fake-host';
import type { ResourceLoadError } from '../client/errors/resource-load-error';
import { parseAppConfig } from '../screen/layout/parse-app-config';
import { createPageState } from '../client/page/page-state';
import AppShell from '../shell/app-shell/AppShell.svelte';
import { pageContexts } from '../shell/page-contexts';
import ErrorApp from '../shell/errors/ErrorApp.svelte';
import { toConfigErrorParams } from '../shell/errors/error-params';
// The widgets the page loads on first use, loaded here up front so none is
// still loading when the test ends.
import '../widgets/chart/AddedChart.svelte';
import '../widgets/code-editor/CodeEditor.svelte';
import '../widgets/markdown-editor/MarkdownEditor.svelte';


declare const happyDOM: { setURL(url: string): void };

// The suites run from ui/.
const docs = resolve(process.cwd(), '../docs');
const read = (path: string): string => readFileSync(join(docs, path), 'utf8');
const appDir = 'examples/stockroom/';
const appFiles = (folder: string): string[] => readdirSync(join(docs, appDir, folder)).map((name) => `${folder}/${name}`);

let host: FakeHost | undefined;
let app: Record<string, unknown> | null = null;
afterEach(() => {
  if (app) void unmount(app);
  app = null;
  host?.uninstall();
  vi.restoreAllMocks();
});

describe('the authoring guide', () => {
  it('shows each configuration block as the example file it names', () => {
    const guide = read('authoring-guide.md');
    const blocks = [...guide.matchAll(/<!-- file: ([^ ]+) -->\n```json\n([\s\S]*?)```/g)].map(([, file, text]) => [file, text]);
    expect(blocks.length).toBeGreaterThan(5);
    for (const [file, text] of blocks) expect(text, file).toBe(read(file!));
    // No other JSON block: a snippet that is not a file could drift.
    expect(guide.match(/```json/g)).toHaveLength(blocks.length);
  });

  it('has an example application that passes the page checks and draws every route without a resource error', async () => {
    const files = Object.fromEntries([...appFiles('screens'), ...appFiles('assets')].map((file) => [file, read(`${appDir}${file}`)]));
    happyDOM.setURL('http://127.0.0.1:4100/login');
    host = installFakeHost({ files });
    const page = createPageState();
    const raw = JSON.parse(read(`${appDir}app.config.json`)) as Record<string, unknown>;
    // One route more, to a screen whose file does not exist: the resource error screen.
    const config = parseAppConfig({
      ...raw,
      routes: [...(raw.routes as unknown[]), { path: '/missing', screenId: 'missing' }],
      screens: [...(raw.screens as unknown[]), 'missing.screen.json'],
    });
    const raised: ResourceLoadError[] = [];
    const listener = (event: Event) => raised.push((event as CustomEvent<ResourceLoadError>).detail);
    window.addEventListener('orvex:resource-load-error', listener);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    document.body.innerHTML = '<div id="app"></div>';
    app = mount(AppShell, { target: document.getElementById('app')!, props: { config }, context: pageContexts(page) });
    flushSync();
    const shown = () => document.getElementById('app')!.textContent ?? '';
    try {
      // The sign-in screen's form loads the form library on first use: slow to import on a busy machine.
      await vi.waitFor(() => expect(shown()).toContain('Sign in to Stockroom'), { timeout: 15_000 });
      for (const [path, title] of [['/products', 'Products'], ['/tasks', 'Tasks'], ['/charts', 'Charts'], ['/notes', 'Notes'], ['/missing', 'A part of this page is missing']]) {
        window.history.pushState({}, '', path);
        window.dispatchEvent(new PopStateEvent('popstate'));
        await vi.waitFor(() => expect(document.querySelector('#app h1')?.textContent).toBe(title), { timeout: 5000 });
      }
    } finally {
      window.removeEventListener('orvex:resource-load-error', listener);
    }
    // Every icon and asset the screens name was there.
    expect(raised.map((error) => error.message)).toEqual([]);
  }, 60_000);

  it('has a configuration error screen that draws the failure and its issues', () => {
    const page = createPageState();
    document.body.innerHTML = '<div id="app"></div>';
    const screen = JSON.parse(read(`${appDir}screens/config-error.screen.json`));
    const params = toConfigErrorParams({ message: 'The configuration has 1 problem.', issues: [{ path: 'routes[0].screenId', code: 'unknown_screen', message: 'No screen "nope".' }] });
    app = mount(ErrorApp, { target: document.getElementById('app')!, props: { screen, params }, context: pageContexts(page) });
    flushSync();
    const text = document.getElementById('app')!.textContent;
    expect(text).toContain('This application cannot start');
    expect(text).toContain('routes[0].screenId: No screen "nope".');
  });
});
