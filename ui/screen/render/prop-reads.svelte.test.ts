import { afterEach, expect, it, vi } from 'vitest';
import { flushSync, mount, unmount } from 'svelte';
import { createPageState } from '../../client/page/page-state';
import { pageContexts } from '../../shell/page-contexts';
import { createRuntimeState } from '../runtime';
import { componentsContextKey, type ComponentLookup } from './component-lookup';
import * as values from './node-values';
import { testConfig } from './testing/fixtures';
import ScreenHost from './testing/ScreenHost.svelte';

vi.mock('./node-values', async (original) => {
  const actual = await original<typeof import('./node-values')>();
  return { ...actual, resolveComponentProps: vi.fn(actual.resolveComponentProps), resolveNodeValue: vi.fn(actual.resolveNodeValue) };
});

let mounted: ReturnType<typeof mount> | null = null;
afterEach(() => {
  if (mounted) unmount(mounted);
  mounted = null;
  document.body.innerHTML = '';
});

it('resolves a component’s props again only when a value they read changed', () => {
  const g = { pageIndex: 0, pageSize: 10, rows: [1] };
  const store = createRuntimeState({ g });
  const target = document.createElement('div');
  document.body.append(target);
  const layout = {
    type: 'div',
    children: [
      { type: 'Button', id: 'reads-paths', disabled: { $logic: { '<=': [{ var: 'g.pageIndex' }, 0] } }, title: 'Size {{g.pageSize}}', child: 'Previous' },
      { type: 'Button', id: 'reads-expression', title: '${g.rows.length}', child: 'Rows' },
    ],
  };
  mounted = mount(ScreenHost, { target, props: { config: testConfig(), screen: { id: 'S', layout }, runtimeState: store }, context: pageContexts(createPageState()) });
  flushSync();
  const resolve = vi.mocked(values.resolveComponentProps);
  const resolutions = (title: string) => resolve.mock.calls.filter(([props]) => props.child === undefined && Object.values(props).includes(title)).length;
  const button = (text: string) => [...target.querySelectorAll('button')].find((b) => b.textContent === text)!;
  const before = [resolutions('Size {{g.pageSize}}'), resolutions('${g.rows.length}')];

  store.set({ g: { ...g, rows: [1, 2] } });
  flushSync();
  expect([resolutions('Size {{g.pageSize}}'), resolutions('${g.rows.length}')]).toEqual([before[0], before[1]! + 1]);
  expect(button('Previous').disabled).toBe(true);
  expect(button('Rows').title).toBe('2');

  store.set({ g: { ...g, rows: [1, 2], pageIndex: 1, pageSize: 25 } });
  flushSync();
  expect(resolutions('Size {{g.pageSize}}')).toBe(before[0]! + 1);
  expect([button('Previous').disabled, button('Previous').title]).toEqual([false, 'Size 25']);
});

it('resolves a grid’s load source again only when a value it reads changed', () => {
  const store = createRuntimeState({ filter: 'a', other: 0 });
  const target = document.createElement('div');
  document.body.append(target);
  const layout = { type: 'DataTable', data: { source: 'rows', params: { q: '${filter}' } }, toolbar: { search: true }, columns: [{ key: 'id', label: 'Id' }] };
  // The card around the table, without the table widget itself: its load effect is what counts here.
  const context = pageContexts(createPageState());
  const components = context.get(componentsContextKey) as ComponentLookup;
  context.set(componentsContextKey, ((key) => (key === 'DataTable' ? undefined : components(key))) satisfies ComponentLookup);
  mounted = mount(ScreenHost, { target, props: { config: testConfig(), screen: { id: 'S', layout }, runtimeState: store }, context });
  flushSync();
  const resolve = vi.mocked(values.resolveNodeValue);
  const resolutions = () => resolve.mock.calls.filter(([value]) => (value as { source?: unknown } | null)?.source === 'rows').length;
  const before = resolutions();
  expect(before).toBeGreaterThan(0);

  const cases: [string, Record<string, unknown>, number][] = [
    ['another key', { other: 1 }, 0],
    ['the grid’s own state', { grid_rows: { searchText: 'x', rows: [] } }, 0],
    ['a key the source reads', { filter: 'b' }, 1],
  ];
  let expected = before;
  for (const [name, patch, more] of cases) {
    store.set({ ...store.get(), ...patch });
    flushSync();
    expected += more;
    expect([name, resolutions()]).toEqual([name, expected]);
  }
});
