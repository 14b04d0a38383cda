// The DOM of a plain element subtree made once per node, to be copied for
// every draw: cloning a prepared tree costs far less than making its elements,
// texts and attributes one by one. The copy holds what never changes (tags,
// attributes that depend on nothing, fixed texts); the parts a draw must bind
// (texts with placeholders, elements shown by a condition or with attributes
// that read the context, listeners, repeats) are listed by their place in it.
//
// Everything is made with createElement, setAttribute and createTextNode, so
// data never passes through markup; attributes go through
// elementAttributes like any other.

import type { TemplatePiece } from '../language';
import type { ElementRenderNode, RenderTreeNode, RepeatRenderNode } from '../layout';
import { domEventNames, handlerOf } from './node-events';
import { keptProps, propsResolver, type PropsResolver } from './node-props';
import { hasNoCondition } from './node-visibility';
import { elementAttributes } from './element-view';
import { textPieces } from './node-text';
import { consolePrefix } from '../../client/base/page-names';

/** Child positions from the copy's root down to a node. */
export type NodePath = readonly number[];

export type Binding =
  /** A text with placeholders, empty in the copy. */
  | { readonly kind: 'text'; readonly path: NodePath; readonly pieces: readonly TemplatePiece[] }
  /** An element shown by a condition or with attributes that read the context; an empty text after it keeps its place. */
  | { readonly kind: 'element'; readonly path: NodePath; readonly node: ElementRenderNode; readonly resolver: PropsResolver | undefined }
  /** Fixed values that are DOM properties rather than attributes (a `value`, a boolean), which a copy does not carry. */
  | { readonly kind: 'properties'; readonly path: NodePath; readonly values: Readonly<Record<string, unknown>> }
  | { readonly kind: 'listeners'; readonly path: NodePath; readonly handlers: readonly (readonly [string, unknown])[] }
  /** A repeat: its items go before the empty text at this place, into an element that holds SVG elements or not. */
  | { readonly kind: 'repeat'; readonly path: NodePath; readonly node: RepeatRenderNode; readonly inSvg: boolean };

export interface Blueprint {
  /** The tree to copy; null when the node draws nothing. */
  readonly root: Element | null;
  /** In document order. */
  readonly bindings: readonly Binding[];
  /** Whether the root itself is such a shown-by-condition element (its place is then kept by an empty text the draw adds). */
  readonly rootBound: boolean;
}

const svgNamespace = 'http://www.w3.org/2000/svg';

/** Whether an element's children are SVG elements. */
export function holdsSvg(parent: Node): boolean {
  return (parent as Element).namespaceURI === svgNamespace && (parent as Element).localName !== 'foreignObject';
}

const resolvers = new WeakMap<ElementRenderNode, PropsResolver>();

/** The props resolver of an element node, made once per node. */
export function elementResolver(node: ElementRenderNode): PropsResolver {
  let resolver = resolvers.get(node);
  if (resolver === undefined) {
    resolver = propsResolver(keptProps(node.props), `element "${node.element}"`);
    resolvers.set(node, resolver);
  }
  return resolver;
}

/** Sets one resolved attribute: a DOM property where the attribute is only the initial value or the value is not text. */
export function setAttribute(element: Element, name: string, value: unknown): void {
  if (typeof value === 'function') return;
  if (value === undefined || value === null) {
    element.removeAttribute(name);
    if (name === 'value' && 'value' in element) (element as HTMLInputElement).value = '';
    return;
  }
  if (name === 'value' && 'value' in element) {
    (element as HTMLInputElement).value = String(value);
    return;
  }
  if (typeof value !== 'string' && name !== 'class' && name !== 'style' && name in element) {
    (element as unknown as Record<string, unknown>)[name] = value;
    return;
  }
  element.setAttribute(name, String(value));
}

/** Whether setAttribute above would only set the attribute, which a copy carries. */
function copiedWithElement(element: Element, name: string, value: unknown): boolean {
  if (typeof value === 'function' || value === undefined || value === null) return false;
  if (name === 'value' && 'value' in element) return false;
  return typeof value === 'string' || name === 'class' || name === 'style' || !(name in element);
}

const htmlBlueprints = new WeakMap<ElementRenderNode, Blueprint>();
const svgBlueprints = new WeakMap<ElementRenderNode, Blueprint>();

/** The blueprint of an element node drawn into a parent that holds SVG elements or not; made once for each. */
export function blueprintOf(node: ElementRenderNode, inSvg: boolean): Blueprint {
  const cache = inSvg ? svgBlueprints : htmlBlueprints;
  let blueprint = cache.get(node);
  if (blueprint === undefined) {
    const bindings: Binding[] = [];
    const made = makeElement(node, inSvg, [], bindings);
    blueprint = { root: made?.element ?? null, bindings, rootBound: made?.bound ?? false };
    cache.set(node, blueprint);
  }
  return blueprint;
}

/** The element of a node with its fixed parts, its bindings added; null when it is never shown. */
function makeElement(node: ElementRenderNode, inSvg: boolean, path: NodePath, bindings: Binding[]): { element: Element; bound: boolean } | null {
  let element: Element;
  try {
    element = inSvg || node.element === 'svg' ? document.createElementNS(svgNamespace, node.element) : document.createElement(node.element);
  } catch (error) {
    console.error(`${consolePrefix} element "${node.element}" cannot be made; the node is left out:`, error);
    return null;
  }
  const resolver = elementResolver(node);
  const conditional = !hasNoCondition(node.when);
  let bound = conditional;
  if (resolver.fixed === undefined) {
    bound = true;
  } else {
    // Props that depend on nothing and fail: the element never shows.
    const fixed = elementAttributes(resolver.fixed);
    if (fixed === null) return null;
    const properties: Record<string, unknown> = {};
    let hasProperties = false;
    for (const name of Object.keys(fixed)) {
      if (copiedWithElement(element, name, fixed[name])) setAttribute(element, name, fixed[name]);
      else if (typeof fixed[name] !== 'function') {
        properties[name] = fixed[name];
        hasProperties = true;
      }
    }
    if (hasProperties) bindings.push({ kind: 'properties', path, values: properties });
  }
  if (bound) bindings.push({ kind: 'element', path, node, resolver: resolver.fixed === undefined ? resolver : undefined });
  if (node.events !== undefined) {
    const handlers: [string, unknown][] = [];
    for (const name of domEventNames) {
      const handler = handlerOf(node.events, name);
      if (handler !== undefined) handlers.push([name, handler]);
    }
    if (handlers.length > 0) bindings.push({ kind: 'listeners', path, handlers });
  }
  const childrenInSvg = holdsSvg(element);
  for (const child of node.children) addChild(element, child, childrenInSvg, path, bindings);
  return { element, bound };
}

function addChild(parent: Element, child: RenderTreeNode, inSvg: boolean, parentPath: NodePath, bindings: Binding[]): void {
  const path = [...parentPath, parent.childNodes.length];
  if (child.kind === 'text') {
    const pieces = textPieces(child.value);
    parent.appendChild(document.createTextNode(pieces === null ? child.value : ''));
    if (pieces !== null) bindings.push({ kind: 'text', path, pieces });
  } else if (child.kind === 'repeat') {
    parent.appendChild(document.createTextNode(''));
    bindings.push({ kind: 'repeat', path, node: child, inSvg });
  } else if (child.kind === 'element') {
    const made = makeElement(child, inSvg, path, bindings);
    if (made === null) return;
    parent.appendChild(made.element);
    if (made.bound) parent.appendChild(document.createTextNode(''));
  }
}

/** The node at a path below a root. */
export function nodeAt(root: Node, path: NodePath): Node {
  let node = root;
  for (const index of path) {
    node = node.firstChild!;
    for (let i = 0; i < index; i++) node = node.nextSibling!;
  }
  return node;
}
