// Turns an authored layout node into its render tree. Authors may put
// attributes and props at the top level, give one `child`, repeat with
// `forEach` and use a few special types; the tree has one form for all of it.
// Trees are cached per node object, so a screen shown again is not
// transformed (or validated) again.

import { createWeakCache } from '../../client/cache/factories';
import type { PageState } from '../../client/page/page-state';
import { isRecord, ownValue } from '../../client/base/json-record';
import { drawnChildKeys, forEachChild } from '../../client/base/walk-layout';
import { isConditionalValue } from '../language';
import { catalogueAcceptsProp } from './catalogue';
import { expandDataTable } from './data-table';
import { mergeClasses } from './merge-classes';
import { componentNodeKeys, isHtmlAttributeKey, nodeKindOf, type SpecialNodeType } from './node-kinds';
import { definedMembers, renderNode, type RenderProps, type RenderTreeNode } from './render-tree';
import { validateLayoutNode, type LayoutNode } from './validate-node';

// Keyed by node identity and held weakly: an entry lives as long as its node
// object, and a screen file loaded again brings new objects and new trees.
const renderTreeCache = createWeakCache<LayoutNode, RenderTreeNode>('cache:render-tree');

/** The page's cached tree of a node object, else its transform, stored before it is returned. */
export function toRenderTree(page: PageState, node: LayoutNode): RenderTreeNode {
  const cached = renderTreeCache.get(page, node);
  if (cached !== undefined) return cached;
  const tree = transformNode(page, node);
  renderTreeCache.set(page, node, tree);
  return tree;
}

/** Validates and transforms one node; object children go through the page's cache, the node itself does not. */
export function transformNode(page: PageState, node: LayoutNode): RenderTreeNode {
  validateLayoutNode(node);
  if (Object.hasOwn(node, 'forEach')) return repeatNode(page, node);
  const type = node.type as string;
  switch (nodeKindOf(type)) {
    case 'html':
      return htmlNode(page, node, type);
    case 'component':
      return componentNode(page, node, type);
    default:
      return specialTransforms[type as SpecialNodeType](page, node);
  }
}

function repeatNode(page: PageState, node: LayoutNode): RenderTreeNode {
  const repeat = node.forEach as LayoutNode;
  const { forEach: _repeat, ...inner } = node;
  // The inner copy is made anew on every transform, so caching it would only fill the cache.
  const child = transformNode(page, inner);
  return {
    kind: 'repeat',
    forEach: definedMembers({
      items: repeat.items,
      as: ownValue(repeat, 'as') ?? 'item',
      index: ownValue(repeat, 'index') ?? 'index',
      key: ownValue(repeat, 'key'),
    }) as { items: unknown; as: string; index: string; key?: unknown },
    children: [child],
  };
}

// The node has passed validation: it holds "children" or "child", not both.
function transformChildren(page: PageState, node: LayoutNode): RenderTreeNode[] {
  const tree: RenderTreeNode[] = [];
  forEachChild(node, (item) => tree.push(typeof item === 'string' ? { kind: 'text', value: item } : toRenderTree(page, item as LayoutNode)), drawnChildKeys);
  return tree;
}

/** The node's `props` record copied, with the top-level keys that `lift` accepts laid over it. */
function gatherProps(node: LayoutNode, lift: (key: string) => boolean): RenderProps | undefined {
  const given = ownValue(node, 'props');
  const props: Record<string, unknown> = isRecord(given) ? { ...given } : {};
  for (const key of Object.keys(node)) if (lift(key)) props[key] = node[key];
  return Object.keys(props).length > 0 ? props : undefined;
}

function htmlNode(page: PageState, node: LayoutNode, type: string): RenderTreeNode {
  return renderNode({
    kind: 'element',
    element: type,
    props: gatherProps(node, isHtmlAttributeKey),
    events: ownValue(node, 'events'),
    children: transformChildren(page, node),
    when: ownValue(node, 'when'),
    registerScroll: ownValue(node, 'registerScroll'),
  });
}

function componentNode(page: PageState, node: LayoutNode, type: string): RenderTreeNode {
  return renderNode({
    kind: 'component',
    component: type,
    props: gatherProps(node, (key) => !componentNodeKeys.has(key) && catalogueAcceptsProp(type, key)),
    events: ownValue(node, 'events'),
    children: transformChildren(page, node),
    when: ownValue(node, 'when'),
  });
}

function elementNode(page: PageState, node: LayoutNode): RenderTreeNode {
  return renderNode({
    kind: 'element',
    element: String(ownValue(node, 'element')),
    props: gatherProps(node, (key) => key === 'class' || key === 'style'),
    events: ownValue(node, 'events'),
    children: transformChildren(page, node),
    when: ownValue(node, 'when'),
    registerScroll: ownValue(node, 'registerScroll'),
  });
}

/** A component made from a special node: props as given (absent ones left out), no events. */
function specialComponent(node: LayoutNode, component: string, props: Record<string, unknown>, children: RenderTreeNode[] = []): RenderTreeNode {
  return renderNode({
    kind: 'component',
    component,
    props: definedMembers(props),
    children,
    when: ownValue(node, 'when'),
  });
}

function carouselPart(page: PageState, node: LayoutNode): RenderTreeNode {
  const props = { class: mergeClasses('h-full', ownValue(node, 'className')), style: ownValue(node, 'style') };
  return specialComponent(node, node.type as string, props, transformChildren(page, node));
}

/** Our button variants in the pack's names: "primary" is its "default"; no variant is "outline". */
function carouselVariant(variant: unknown): unknown {
  if (variant === undefined) return 'outline';
  return variant === 'primary' ? 'default' : variant;
}

function carouselButton(node: LayoutNode): RenderTreeNode {
  const variant = ownValue(node, 'variant');
  let mapped: unknown;
  if (isConditionalValue(variant)) {
    mapped = { when: variant.when, value: carouselVariant(variant.value), fallback: carouselVariant(variant.fallback) };
  } else if (variant !== undefined) {
    mapped = isRecord(variant) ? variant : carouselVariant(variant);
  }
  const actions = ownValue(node, 'actions');
  return renderNode({
    kind: 'component',
    component: node.type as string,
    props: definedMembers({ variant: mapped, size: ownValue(node, 'size'), class: ownValue(node, 'className'), 'aria-label': ownValue(node, 'label') }),
    children: [],
    when: ownValue(node, 'when'),
    events: Array.isArray(actions) && actions.length > 0 ? { click: { actions } } : undefined,
  });
}

// Each gets the page whose cache the node's children go through.
const specialTransforms: Readonly<Record<SpecialNodeType, (page: PageState, node: LayoutNode) => RenderTreeNode>> = {
  element: elementNode,
  'Carousel.Content': carouselPart,
  'Carousel.Item': carouselPart,
  'Carousel.Root': (page, node) =>
    specialComponent(
      node,
      'Carousel.Root',
      { class: ownValue(node, 'className'), style: ownValue(node, 'style'), opts: ownValue(node, 'opts'), orientation: ownValue(node, 'orientation') },
      transformChildren(page, node),
    ),
  'Carousel.Indicators': (_page, node) =>
    specialComponent(node, 'Carousel.Indicators', {
      class: ownValue(node, 'className'),
      'aria-label': ownValue(node, 'ariaLabel'),
      buttonClassName: ownValue(node, 'buttonClassName'),
      activeButtonClassName: ownValue(node, 'activeButtonClassName'),
      inactiveButtonClassName: ownValue(node, 'inactiveButtonClassName'),
      buttonAriaLabel: ownValue(node, 'buttonAriaLabel'),
      autoNextMs: ownValue(node, 'autoNextMs'),
    }),
  'Carousel.Previous': (_page, node) => carouselButton(node),
  'Carousel.Next': (_page, node) => carouselButton(node),
  Slot: (_page, node) =>
    specialComponent(node, 'Slot', {
      class: ownValue(node, 'className'),
      style: ownValue(node, 'style'),
      name: ownValue(node, 'name'),
      screenId: ownValue(node, 'screenId'),
      params: ownValue(node, 'params'),
      showTitle: ownValue(node, 'showTitle'),
      loadingText: ownValue(node, 'loadingText'),
      emptyText: ownValue(node, 'emptyText'),
    }),
  screen: (_page, node) =>
    renderNode({
      kind: 'screen',
      screenId: ownValue(node, 'screenId'),
      params: ownValue(node, 'params'),
      bindings: ownValue(node, 'bindings'),
      showTitle: ownValue(node, 'showTitle'),
      wrap: ownValue(node, 'wrap'),
      props: definedMembers({ class: ownValue(node, 'className'), style: ownValue(node, 'style') }),
      when: ownValue(node, 'when'),
    }),
  ScreenPreview: (_page, node) =>
    renderNode({
      kind: 'runtime',
      runtime: 'ScreenPreview',
      props: definedMembers({
        source: ownValue(node, 'source'),
        emptyText: ownValue(node, 'emptyText'),
        errorText: ownValue(node, 'errorText'),
        class: ownValue(node, 'className'),
        style: ownValue(node, 'style'),
      }),
      when: ownValue(node, 'when'),
    }),
  DataTable: (_page, node) => expandDataTable(node),
};
