import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushSync, mount, unmount } from 'svelte';
import TreeView from './TreeView.svelte';
import { buildTreeNodes, type TreeFields, type TreeNode } from './tree-nodes';

const fields = (parentIdField = ''): TreeFields => ({
  idField: 'id', textField: 'label', childrenField: 'children', parentIdField, routeField: 'route', disabledField: 'disabled',
});
const shape = (nodes: TreeNode[]): unknown => nodes.map((n) => (n.children ? { [n.id]: shape(n.children) } : n.id));

describe('tree items', () => {
  it('gives nested rows position ids and labels that fall back to the id', () => {
    const nodes = buildTreeNodes([{ label: 'A', children: [null, { id: 7 }, {}] }, 'x', { label: 'B', children: [] }], fields());
    expect(shape(nodes)).toEqual([{ 0: ['7', '0-1'] }, '1']);
    expect(nodes[0]!.children![0]!.label).toBe('7');
  });

  it.each([
    ['a parent and an orphan', [{ id: 1, label: 'A' }, { id: 2, parentId: 1 }, { id: 3, parentId: 99 }, { id: 4, parentId: '' }], [{ 1: ['2'] }, '3', '4']],
    ['a cycle', [{ id: 'a', parentId: 'b' }, { id: 'b', parentId: 'a' }, { id: 'c', parentId: 'a' }], ['a', 'b', 'c']],
    ['a self link', [{ id: 'a', parentId: 'a' }], ['a']],
    ['duplicate ids', [{ id: 1 }, { id: 2, parentId: 1 }, { id: 1, parentId: 2 }], ['1', '2']],
  ])('builds flat rows: %s', (_name, rows, expected) => {
    expect(shape(buildTreeNodes(rows, fields('parentId')))).toEqual(expected);
  });
});

describe('TreeView', () => {
  let target: HTMLElement;
  let component: ReturnType<typeof mount> | undefined;
  const show = (props: Record<string, unknown>) => {
    component = mount(TreeView, { target, props });
    flushSync();
  };
  const row = (label: string) => [...target.querySelectorAll<HTMLElement>('[role=treeitem]')].find((r) => r.textContent?.trim().endsWith(label))!;
  const click = (label: string) => {
    row(label).click();
    flushSync();
  };

  beforeEach(() => {
    target = document.createElement('div');
    document.body.append(target);
  });
  afterEach(() => {
    if (component) unmount(component);
    target.remove();
  });

  it.each([[[]], [[1, null]]])('shows the empty text for %j', (items) => {
    show({ items });
    expect(target.textContent?.trim()).toBe('No tree items.');
  });

  it('draws flat rows, expands a parent on click and pads the child', () => {
    const onNavigate = vi.fn();
    show({
      items: [{ id: 1, label: 'A' }, { id: 2, label: 'B', parentId: 1, route: '/b' }, { id: 3, label: '3', parentId: 99 }],
      parentIdField: 'parentId',
      onNavigate,
    });
    expect(row('A').dataset.expanded).toBe('false');
    expect(row('3').style.paddingLeft).toBe('0.5rem');
    click('A');
    expect(row('A').dataset.expanded).toBe('true');
    expect(row('B').getAttribute('style')).toBe('padding-left: 1.625rem;');
    expect(onNavigate).not.toHaveBeenCalled();
    click('B');
    expect(onNavigate).toHaveBeenCalledWith('/b');
  });

  it('does not navigate from a disabled leaf, and selects nothing with "none"', () => {
    const onNavigate = vi.fn();
    const onValueChange = vi.fn();
    show({ items: [{ id: 'x', label: 'X', route: '/x', disabled: true }, { id: 'y', label: 'Y' }], selectionMode: 'none', onNavigate, onValueChange });
    click('X');
    click('Y');
    expect(onNavigate).not.toHaveBeenCalled();
    expect(onValueChange).not.toHaveBeenCalled();
    expect(row('Y').className).not.toContain('bg-[var(--app-surface-muted-bg)] text-[var(--app-text)]');
  });

  it('sends lists with check boxes even in single mode', () => {
    const onValueChange = vi.fn();
    show({ items: [{ id: 'a', label: 'A' }, { id: 'b', label: 'B' }], showCheckboxes: true, selected: 'a', onValueChange });
    expect(target.querySelector<HTMLInputElement>('input[aria-label=A]')!.checked).toBe(true);
    click('B');
    expect(onValueChange).toHaveBeenLastCalledWith(['b']);
    expect(target.querySelector<HTMLInputElement>('input[aria-label=B]')!.checked).toBe(true);
  });
});
