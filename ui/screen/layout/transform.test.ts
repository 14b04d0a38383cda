import { describe, expect, it } from 'vitest';
import { resetAllCaches } from '../../client/cache/registry';
import { createPageState } from '../../client/page/page-state';
import { catalogueEntry } from './catalogue';
import { mergeClasses } from './merge-classes';
import type { RenderTreeNode } from './render-tree';
import { toRenderTree, transformNode } from './transform';
import { TransformValidationError, type LayoutNode } from './validate-node';

// The page whose cache object children go through.
const page = createPageState();

describe('transformNode: plain nodes', () => {
  it.each<[string, LayoutNode, unknown]>([
    [
      'top-level attributes win over props',
      { type: 'div', props: { class: 'inner', title: 't' }, class: 'outer', 'data-x': 1, when: '$x', registerScroll: true },
      { kind: 'element', element: 'div', props: { class: 'outer', title: 't', 'data-x': 1 }, children: [], when: '$x', registerScroll: true },
    ],
    ['no props at all', { type: 'span' }, { kind: 'element', element: 'span', children: [] }],
    [
      'catalogue props lifted into props',
      { type: 'Button', variant: 'outline', events: { click: { actions: [] } }, child: 'Go' },
      {
        kind: 'component',
        component: 'Button',
        props: { variant: 'outline' },
        events: { click: { actions: [] } },
        children: [{ kind: 'text', value: 'Go' }],
      },
    ],
    ['component without props', { type: 'Card.Root' }, { kind: 'component', component: 'Card.Root', children: [] }],
    [
      'element node',
      { type: 'element', element: 'svg', class: 'c', props: { viewBox: '0 0 1 1' }, children: ['a', { type: 'span' }] },
      {
        kind: 'element',
        element: 'svg',
        props: { viewBox: '0 0 1 1', class: 'c' },
        children: [
          { kind: 'text', value: 'a' },
          { kind: 'element', element: 'span', children: [] },
        ],
      },
    ],
    [
      'screen node keeps its values as written',
      { type: 'screen', screenId: '${state.id}', params: { a: 1 }, wrap: true, className: 'x', when: true },
      { kind: 'screen', screenId: '${state.id}', params: { a: 1 }, wrap: true, props: { class: 'x' }, when: true },
    ],
    [
      'preview runtime node',
      { type: 'ScreenPreview', source: '$state.json', errorText: 'bad', className: 'p' },
      { kind: 'runtime', runtime: 'ScreenPreview', props: { source: '$state.json', errorText: 'bad', class: 'p' } },
    ],
    [
      'slot component',
      { type: 'Slot', name: 'main', screenId: 'home', emptyText: 'none', className: 's' },
      { kind: 'component', component: 'Slot', props: { class: 's', name: 'main', screenId: 'home', emptyText: 'none' }, children: [] },
    ],
  ])('%s', (_name, node, tree) => {
    expect(transformNode(page, node)).toEqual(tree);
  });

  it('makes a repeat node whose one child is the node without forEach', () => {
    const node = { type: 'p', when: '$item.on', forEach: { items: '$rows', key: { ref: 'item.id' } }, child: 'x' };
    expect(transformNode(page, node)).toEqual({
      kind: 'repeat',
      forEach: { items: '$rows', as: 'item', index: 'index', key: { ref: 'item.id' } },
      children: [{ kind: 'element', element: 'p', children: [{ kind: 'text', value: 'x' }], when: '$item.on' }],
    });
    expect(transformNode(page, { type: 'p', forEach: { items: [], as: 'row', index: 'i' } })).toMatchObject({
      forEach: { as: 'row', index: 'i' },
    });
  });

  it.each<[string, LayoutNode, unknown]>([
    ['content with class', { type: 'Carousel.Content', className: 'x' }, { class: ['h-full', 'x'] }],
    ['item without class', { type: 'Carousel.Item', style: 's' }, { class: 'h-full', style: 's' }],
    ['root', { type: 'Carousel.Root', opts: { loop: true }, orientation: 'vertical' }, { opts: { loop: true }, orientation: 'vertical' }],
    [
      'indicators',
      { type: 'Carousel.Indicators', ariaLabel: 'Slides', autoNextMs: 3000, actions: [{}] },
      { 'aria-label': 'Slides', autoNextMs: 3000 },
    ],
    ['next primary', { type: 'Carousel.Next', variant: 'primary' }, { variant: 'default' }],
    ['next without variant', { type: 'Carousel.Next', size: 'icon' }, { size: 'icon' }],
    ['previous ghost and label', { type: 'Carousel.Previous', variant: 'ghost', label: 'Back', icon: 'lucide:x' }, { variant: 'ghost', 'aria-label': 'Back' }],
    [
      'conditional variant mapped per branch',
      { type: 'Carousel.Previous', variant: { when: '$a', value: 'primary' } },
      { variant: { when: '$a', value: 'default', fallback: 'outline' } },
    ],
    ['other dynamic variant unchanged', { type: 'Carousel.Previous', variant: { ref: 'v' } }, { variant: { ref: 'v' } }],
  ])('carousel: %s', (_name, node, props) => {
    const tree = transformNode(page, node);
    expect(tree).toMatchObject({ kind: 'component', component: node.type });
    expect((tree as { props: unknown }).props).toEqual(props);
  });

  it('gives carousel buttons a click handler only for a non-empty action list', () => {
    const step = { kind: 'set-state', key: 'i', value: 1 };
    expect(transformNode(page, { type: 'Carousel.Next', actions: [step] })).toMatchObject({ events: { click: { actions: [step] } } });
    expect(transformNode(page, { type: 'Carousel.Next', actions: [] })).not.toHaveProperty('events');
  });

  it('passes the validation error through', () => {
    expect(() => transformNode(page, { type: 'div', child: { type: 'nope' } })).toThrow(
      new TransformValidationError('nope: unsupported node type "nope"'),
    );
  });
});

describe('mergeClasses', () => {
  it.each<[unknown[], unknown]>([
    [['a'], 'a'],
    [['a', undefined, null, false, 0, ''], 'a'],
    [['a', 'b'], ['a', 'b']],
    [['a', ['b']], ['a', ['b']]],
    [[{ ref: 'x' }], [{ ref: 'x' }]],
    [[], []],
  ])('%j', (parts, merged) => {
    expect(mergeClasses(...parts)).toEqual(merged);
  });
});

describe('toRenderTree cache', () => {
  it('keys trees by node identity and forgets them on the registry reset', async () => {
    const node = { type: 'div', children: [{ type: 'span' }] };
    const first = toRenderTree(page, node);
    expect(toRenderTree(page, node)).toBe(first);
    const copy = structuredClone(node);
    expect(toRenderTree(page, copy)).not.toBe(first);
    expect(toRenderTree(page, copy)).toEqual(first);
    await resetAllCaches(page);
    expect(toRenderTree(page, node)).not.toBe(first);
  });

  it('transforms a repeated node anew but reuses its cached children', () => {
    const inner = { type: 'span' };
    const node = { type: 'div', forEach: { items: [] }, children: [inner] };
    const kids = (tree: RenderTreeNode | undefined): readonly RenderTreeNode[] => (tree && 'children' in tree ? tree.children : []);
    const [a, b] = [kids(transformNode(page, node))[0], kids(transformNode(page, node))[0]];
    expect(a).not.toBe(b);
    expect(kids(a)[0]).toBe(kids(b)[0]);
    expect(kids(a)[0]).toBe(toRenderTree(page, inner));
  });

  it('caches siblings transformed before a failure, but not the failing parent', () => {
    let reads = 0;
    const earlier = Object.defineProperty({}, 'type', {
      enumerable: true,
      get: () => {
        reads += 1;
        return 'span';
      },
    });
    const parent = { type: 'div', children: [earlier, { type: 'div', onClick: 1 }] };
    expect(() => toRenderTree(page, parent)).toThrow('div: unsupported property "onClick"');
    const readsAfterFailure = reads;
    toRenderTree(page, earlier);
    expect(reads).toBe(readsAfterFailure);
    expect(() => toRenderTree(page, parent)).toThrow(TransformValidationError);
  });
});

function componentsOf(tree: RenderTreeNode, found: { component: string; props?: object }[] = []): typeof found {
  if (tree.kind === 'component') found.push(tree);
  if ('children' in tree) for (const child of tree.children) componentsOf(child, found);
  return found;
}

describe('special types and the catalogue', () => {
  it('puts only catalogue props on the components it makes', () => {
    const special: LayoutNode[] = [
      { type: 'Slot', name: 'n', screenId: 's', params: {}, showTitle: true, loadingText: 'l', emptyText: 'e', className: 'c', style: 's' },
      { type: 'Carousel.Root', className: 'c', style: 's', opts: {}, orientation: 'vertical', children: [{ type: 'Carousel.Content', className: 'c', style: 's', child: { type: 'Carousel.Item', className: 'c', style: 's' } }] },
      {
        type: 'Carousel.Indicators',
        className: 'c',
        buttonClassName: 'b',
        activeButtonClassName: 'a',
        inactiveButtonClassName: 'i',
        ariaLabel: 'l',
        buttonAriaLabel: 'b',
        autoNextMs: 1,
      },
      { type: 'Carousel.Previous', className: 'c', label: 'l', variant: 'primary', size: 'sm', actions: [{}] },
      { type: 'Carousel.Next', className: 'c', label: 'l', variant: 'ghost', size: 'icon' },
      {
        type: 'DataTable',
        className: 'c',
        style: 's',
        data: { source: 'todos' },
        toolbar: { label: 'T', search: true, create: true },
        edit: { createAction: 'add' },
        columns: [],
      },
    ];
    const seen = new Set<string>();
    for (const node of special) {
      for (const { component, props } of componentsOf(transformNode(page, node))) {
        seen.add(component);
        const allowed = catalogueEntry(component)?.props ?? [];
        for (const prop of Object.keys(props ?? {})) expect(allowed, `${component}.${prop}`).toContain(prop);
      }
    }
    expect([...seen].sort()).toEqual([
      'Button', 'Card.Root', 'Carousel.Content', 'Carousel.Indicators', 'Carousel.Item', 'Carousel.Next', 'Carousel.Previous',
      'Carousel.Root', 'DataTable', 'Icon', 'Input', 'Select.Content', 'Select.Item', 'Select.Root', 'Select.Trigger', 'Slot',
    ]);
  });
});
