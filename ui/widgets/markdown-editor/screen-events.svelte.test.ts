// The demo's editors page through the screen renderer: the editors' events
// run the screen's actions and the page follows its state. The rich editor is
// replaced by a failing load, so the page works through the source editors.
import { afterEach, expect, it, vi } from 'vitest';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { flushSync, mount, tick, unmount } from 'svelte';
import { testConfig } from '../../screen/render/testing/fixtures';
import ScreenHost from '../../screen/render/testing/ScreenHost.svelte';
import type { ScreenDocument } from '../../screen/render/screen-document';
import { createPageState } from '../../client/page/page-state';
import { pageContexts } from '../../shell/page-contexts';


vi.mock('./rich-editor', () => ({ loadRichEditor: () => Promise.reject(new Error('not in unit tests')) }));

const page = createPageState();
const editorsScreen: ScreenDocument = JSON.parse(readFileSync(join(process.cwd(), '../examples/demo/screens/editors.screen.json'), 'utf8'));

let mounted: ReturnType<typeof mount> | null = null;
afterEach(() => {
  if (mounted) unmount(mounted);
  mounted = null;
  document.body.innerHTML = '';
});

const settle = async () => {
  for (let i = 0; i < 5; i++) {
    await tick();
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
  flushSync();
};

it('edits, marks the page dirty and saves through the screen actions', async () => {
  const target = document.createElement('div');
  document.body.append(target);
  mounted = mount(ScreenHost, { target, props: { config: testConfig(), screen: editorsScreen }, context: pageContexts(page) });
  const status = () => target.querySelector('[data-testid="editor-status"]')!.textContent;
  const areas = () => [...target.querySelectorAll<HTMLTextAreaElement>('.markdown-editor textarea')];
  // The editor's code is imported when the screen first draws it.
  await vi.waitFor(() => expect(areas()).toHaveLength(2), { timeout: 10_000 });
  await settle();
  expect(status()).toBe('Saved 0 times. Unsaved changes: false.');
  expect(areas()).toHaveLength(2);

  const [rich, source] = areas();
  rich!.value = '# Changed';
  rich!.dispatchEvent(new Event('input', { bubbles: true }));
  await settle();
  expect(status()).toBe('Saved 0 times. Unsaved changes: true.');
  // The second editor shows the same state key.
  expect(source!.value).toBe('# Changed');

  rich!.focus();
  document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key: 's', ctrlKey: true, bubbles: true, cancelable: true }));
  await settle();
  expect(status()).toBe('Saved 1 times. Unsaved changes: false.');
});
