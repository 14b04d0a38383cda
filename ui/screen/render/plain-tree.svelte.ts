// Subtrees made only of elements, texts and repeats are drawn straight into
// the DOM rather than as a component per node: a screen is mostly such
// subtrees, and a component, its props and its blocks per node cost far more
// than the element itself. Each value that reads the context gets one small
// effect of its own, and reads the context live (live-context.ts), so a
// set-state updates only the texts and attributes that read the changed key.
//
// Building happens only where nothing re-runs (the root's attachment, a
// repeated item's own root); effects only update what was built.

import { untrack } from 'svelte';
import type { JsonRecord } from '../../client/base/json-record';
import { placeholderText, templatePieces, walkFrom, type EvaluationContext } from '../language';
import { entriesOver, liveReader } from './live-context';
import type { ElementRenderNode, RenderTreeNode, RepeatRenderNode } from '../layout';
import { domEventNames, domEventRecord, handlerOf, runEventHandler, type HandlerEnvironment } from './node-events';
import { keptProps, propsResolver, type PropsResolver, type PropsResult } from './node-props';
import { hasNoCondition, whenPasses } from './node-visibility';
import { repeatEntries } from './repeat';
import { safeElementAttributes } from './safe-attributes';

/** What a drawn subtree needs from the node that draws it. */
export interface PlainEnvironment {
  /** The live context of a params record, one per record. */
  contextOf(params: JsonRecord): EvaluationContext;
  /** The handler environment of a node with these params, with the context as it is when the event comes. */
  handlers(params: JsonRecord): HandlerEnvironment;
}

const plainNodes = new WeakMap<RenderTreeNode, boolean>();

/** Whether a node and everything below it can be drawn here: elements (not forms, not scroll areas), texts, repeats of such. */
export function isPlainTree(node: RenderTreeNode): boolean {
  let plain = plainNodes.get(node);
  if (plain === undefined) {
    if (node.kind === 'text') plain = true;
    else if (node.kind === 'repeat') plain = isPlainTree(node.children[0]);
    else if (node.kind === 'element') plain = node.element !== 'form' && !node.registerScroll && node.children.every(isPlainTree);
    else plain = false;
    plainNodes.set(node, plain);
  }
  return plain;
}

// HTML elements whose tag may be written as markup text: of the tags screens may use, those that
// SVG does not have as well ("a" is both), so the text always makes an HTML element.
const drawableTags = new Set('article aside button details div dl dt dd form h1 h2 h3 h4 header input label main nav option output p section select span summary'.split(' '));

/** Whether an element node's tag is one of the plain HTML tags above. */
export function isDrawableTag(tag: string): boolean {
  return drawableTags.has(tag);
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

const fixedSafe = new WeakMap<ElementRenderNode, Record<string, unknown> | null>();

/** The safe attributes of props that depend on nothing, once per node; null when they fail; undefined when they depend on the context. */
function fixedAttributes(node: ElementRenderNode, resolver: PropsResolver): Record<string, unknown> | null | undefined {
  if (resolver.fixed === undefined) return undefined;
  let attributes = fixedSafe.get(node);
  if (attributes === undefined) {
    attributes = resolver.fixed.ok ? safeElementAttributes(resolver.fixed.props) : null;
    fixedSafe.set(node, attributes);
  }
  return attributes;
}

// Updates that share one effect: a set-state re-runs at most this many for a key they read,
// while a screen of many small texts does not pay an effect for each.
const updatesPerEffect = 8;

/** What a build made: destroyers of what it built outside the effect tree (repeated items), and its updates, run as a few effects. */
class Owned {
  #destroyers: (() => void)[] = [];
  #updates: (() => void)[] = [];
  add(destroy: () => void): void {
    this.#destroyers.push(destroy);
  }
  update(run: () => void): void {
    this.#updates.push(run);
    if (this.#updates.length >= updatesPerEffect) this.flush();
  }
  /** Starts the updates gathered so far as one effect (it runs at once). */
  flush(): void {
    if (this.#updates.length === 0) return;
    const updates = this.#updates;
    this.#updates = [];
    $effect.pre(() => {
      for (const run of updates) run();
    });
  }
  destroy(): void {
    for (const destroy of this.#destroyers.splice(0)) destroy();
  }
}

const svgNamespace = 'http://www.w3.org/2000/svg';

function createElementIn(tag: string, parent: Node): Element {
  const inSvg = (parent as Element).namespaceURI === svgNamespace && (parent as Element).localName !== 'foreignObject';
  return tag === 'svg' || inSvg ? document.createElementNS(svgNamespace, tag) : document.createElement(tag);
}

function setAttribute(element: Element, name: string, value: unknown): void {
  if (typeof value === 'function') return;
  if (value === undefined || value === null) {
    element.removeAttribute(name);
    if (name === 'value' && 'value' in element) (element as HTMLInputElement).value = '';
    return;
  }
  // Properties where the attribute is only the initial value, or the value is not text (a boolean `disabled`).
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

/** Brings the element's attributes from `previous` to `next`; answers `next`. */
function applyAttributes(element: Element, next: Record<string, unknown>, previous: Record<string, unknown>): Record<string, unknown> {
  for (const name of Object.keys(previous)) if (!Object.hasOwn(next, name)) setAttribute(element, name, null);
  for (const name of Object.keys(next)) if (!Object.hasOwn(previous, name) || !Object.is(previous[name], next[name])) setAttribute(element, name, next[name]);
  return next;
}

/** The safe attributes of a props result, kept up to date while the effect that calls this lives. */
export function bindAttributes(element: Element, props: () => PropsResult): void {
  let current: Record<string, unknown> = {};
  $effect.pre(() => {
    const resolved = props();
    if (resolved.ok) current = applyAttributes(element, safeElementAttributes(resolved.props), current);
  });
}

/** The element's DOM listeners for the handlers its node has; they go with the element. */
export function bindListeners(element: Element, node: ElementRenderNode, params: JsonRecord, env: PlainEnvironment): void {
  if (node.events === undefined) return;
  for (const name of domEventNames) {
    const handler = handlerOf(node.events, name);
    if (handler !== undefined) element.addEventListener(name, (event) => runEventHandler(handler, domEventRecord(event), env.handlers(params), event));
  }
}

/** Draws the children of an element whose own attributes and listeners are set elsewhere. */
export function buildChildren(element: Element, children: readonly RenderTreeNode[], params: JsonRecord, env: PlainEnvironment): () => void {
  const owned = new Owned();
  untrack(() => {
    for (const child of children) {
      buildNode(child, params, element, null, env, owned);
      owned.flush();
    }
  });
  return () => owned.destroy();
}

function buildNode(node: RenderTreeNode, params: JsonRecord, parent: Node, before: Node | null, env: PlainEnvironment, owned: Owned): void {
  if (node.kind === 'text') buildText(node.value, params, parent, before, env, owned);
  else if (node.kind === 'element') buildElement(node, params, parent, before, env, owned);
  else if (node.kind === 'repeat') buildRepeat(node, params, parent, before, env, owned);
}

function buildText(value: string, params: JsonRecord, parent: Node, before: Node | null, env: PlainEnvironment, owned: Owned): void {
  const text = document.createTextNode(value.includes('{{') ? '' : value);
  parent.insertBefore(text, before);
  if (!value.includes('{{')) return;
  const context = env.contextOf(params);
  const read = liveReader(context);
  const pieces = templatePieces(value);
  owned.update(() => {
    let filled = '';
    for (const piece of pieces) {
      if (typeof piece === 'string') filled += piece;
      else if (piece.segments === null) continue;
      else filled += placeholderText(read === undefined ? walkFrom(context, piece.segments, 0) : walkFrom(read(piece.segments[0]!), piece.segments, 1));
    }
    if (text.data !== filled) text.data = filled;
  });
}

function buildElement(node: ElementRenderNode, params: JsonRecord, parent: Node, before: Node | null, env: PlainEnvironment, owned: Owned): void {
  let element: Element;
  try {
    element = createElementIn(node.element, parent);
  } catch (error) {
    console.error(`[orvex] element "${node.element}" cannot be made; the node is left out:`, error);
    return;
  }
  const resolver = elementResolver(node);
  const context = env.contextOf(params);
  const conditional = !hasNoCondition(node.when);
  bindListeners(element, node, params, env);
  for (const child of node.children) buildNode(child, params, element, null, env, owned);

  const fixed = conditional ? undefined : fixedAttributes(node, resolver);
  if (fixed !== undefined) {
    // Shown always, attributes that depend on nothing: set once.
    if (fixed === null) return;
    for (const name of Object.keys(fixed)) setAttribute(element, name, fixed[name]);
    parent.insertBefore(element, before);
    return;
  }
  // Shown while its condition passes and its props resolve; it keeps its place by a marker.
  const marker = document.createTextNode('');
  parent.insertBefore(marker, before);
  let attributes: Record<string, unknown> = {};
  let attached = false;
  owned.update(() => {
    let shown = !conditional || whenPasses(node.when, context);
    if (shown) {
      const resolved = resolver(() => context);
      if (resolved.ok) attributes = applyAttributes(element, safeElementAttributes(resolved.props), attributes);
      shown = resolved.ok;
    }
    if (shown !== attached) {
      if (shown) marker.parentNode?.insertBefore(element, marker);
      else element.remove();
      attached = shown;
    }
  });
}

interface Item {
  start: Text;
  entries: JsonRecord;
  setEntries(entries: JsonRecord): void;
  destroy(): void;
}

function sameEntries(a: JsonRecord, b: JsonRecord): boolean {
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => Object.hasOwn(b, key) && Object.is(a[key], b[key]));
}

function buildRepeat(node: RepeatRenderNode, params: JsonRecord, parent: Node, before: Node | null, env: PlainEnvironment, owned: Owned): void {
  const end = document.createTextNode('');
  parent.insertBefore(end, before);
  const context = env.contextOf(params);
  const child = node.children[0];
  let items = new Map<string | number, Item>();
  let order: Item[] = [];
  const keyOf = new WeakMap<Item, string | number>();
  owned.add(() => {
    for (const item of order) item.destroy();
    order = [];
    items.clear();
  });

  const createItem = (entries: JsonRecord, anchor: Node): Item => {
    const start = document.createTextNode('');
    parent.insertBefore(start, anchor);
    let own = $state.raw(entries);
    const item: Item = {
      start,
      entries,
      setEntries(next) {
        item.entries = next;
        own = next;
      },
      destroy: () => {},
    };
    const scope = entriesOver(params, () => own);
    item.destroy = $effect.root(() => {
      const itemOwned = new Owned();
      buildNode(child, scope, parent, anchor, env, itemOwned);
      itemOwned.flush();
      return () => itemOwned.destroy();
    });
    return item;
  };

  // The nodes of an item run from its start marker to the next item's start (or the end marker).
  const removeRange = (from: Node, until: Node): void => {
    let current: Node | null = from;
    while (current !== null && current !== until) {
      const next: Node | null = current.nextSibling;
      current.parentNode?.removeChild(current);
      current = next;
    }
  };

  $effect.pre(() => {
    const entries = repeatEntries(node.forEach, context, (own) => entriesOver(params, () => own));
    untrack(() => {
      const wanted = new Set(entries.map((entry) => entry.key));
      const next = new Map<string | number, Item>();
      // Items that go: their nodes and effects.
      order.forEach((item, index) => {
        const key = keyOf.get(item)!;
        if (wanted.has(key)) return;
        removeRange(item.start, order[index + 1]?.start ?? end);
        item.destroy();
      });
      let anchor: Node = end;
      const nextOrder: Item[] = new Array(entries.length);
      for (let i = entries.length - 1; i >= 0; i--) {
        const { key, entries: own } = entries[i]!;
        let item = items.get(key);
        if (item === undefined) {
          item = createItem(own, anchor);
          keyOf.set(item, key);
        } else if (!sameEntries(item.entries, own)) {
          item.setEntries(own);
        }
        next.set(key, item);
        nextOrder[i] = item;
        anchor = item.start;
      }
      items = next;
      order = nextOrder;
    });
  });
}
