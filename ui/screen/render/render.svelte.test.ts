import { afterEach, describe, expect, it, vi } from 'vitest';
import { flushSync, mount, tick, unmount } from 'svelte';
import { createRuntimeState } from '../runtime/state-store';
import ScreenHost from './testing/ScreenHost.svelte';
import { testConfig } from './testing/fixtures';
import type { ScreenDocument } from './screen-document';

let mounted: ReturnType<typeof mount> | null = null;
afterEach(() => {
  if (mounted) unmount(mounted);
  mounted = null;
  document.body.innerHTML = '';
});

function render(screen: ScreenDocument, extra: Record<string, unknown> = {}): HTMLElement {
  const target = document.createElement('div');
  document.body.appendChild(target);
  mounted = mount(ScreenHost, { target, props: { config: testConfig(), screen, ...extra } });
  flushSync();
  return target;
}

describe('RenderNode', () => {
  it('renders elements, text and placeholders', () => {
    const el = render({ id: 's', state: { name: 'Ada' }, layout: { type: 'div', class: 'box', children: ['Hi {{name}}', { type: 'p', child: '$$5' }] } });
    expect(el.innerHTML).toContain('class="box"');
    expect(el.textContent).toBe('Hi Ada$$5');
  });
});
