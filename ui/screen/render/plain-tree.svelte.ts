// Subtrees made only of elements, texts and repeats are drawn straight into
// the DOM rather than as a component per node: a screen is mostly such
// subtrees, and a component, its props and its blocks per node cost far more
// than the element itself. An element node's DOM is prepared once and copied
// for each draw (plain-blueprint.ts); only the parts that read the context are
// bound, as updates that read the context live (live-context.ts) and share
// effects a few at a time, so a set-state re-runs only the updates grouped
// with those that read the changed key.
//
// Building happens only where nothing re-runs (the root's attachment, a
// repeat's untracked pass over its items); effects only update what was built.

import { untrack } from 'svelte';
import type { JsonRecord } from '../../client/base/json-record';
import { fillTemplate, type EvaluationContext, type TemplatePiece } from '../language';
import { textPieces } from './node-text';
import { entriesOver, liveItem, liveReader, type LiveScope as Scope } from './live-context';
import type { ElementRenderNode, RenderTreeNode, RepeatRenderNode } from '../layout';
import { domEventNames, domEventRecord, handlerOf, runEventHandler, type HandlerEnvironment } from './node-events';
import type { PropsResolver, PropsResult } from './node-props';
import { blueprintOf, holdsSvg, nodeAt, setAttribute, type Blueprint } from './plain-blueprint';
import { elementAttributes, elementView, type ElementAttributes } from './element-view';
import { drawnEntries } from './repeat';
import { KeyedList } from './keyed-list';
import { RepeatItem } from './repeat-item.svelte';
import type { RepeatShare } from './repeat-budget';

/** What a drawn subtree needs from the node that draws it. */
export interface PlainEnvironment {
  /** The live context of a params record, one per record. */
  contextOf(params: JsonRecord): EvaluationContext;
  /** The handler environment of a node with these params, with the context as it is when the event comes. */
  handlers(params: JsonRecord): HandlerEnvironment;
  /** A repeat's share of the repeated items its screen may draw. */
  repeatShare(): RepeatShare;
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

// Updates that share one effect: a set-state re-runs at most this many for a key they read,
// while a screen of many small texts does not pay an effect for each.
const updatesPerEffect = 8;

/** Where a build hands what it made: updates to run, and destroyers of what it built outside the effect tree (repeated items). */
interface Owner {
  add(destroy: () => void): void;
  update(run: () => void): void;
}

/** What a build made: destroyers of what it built outside the effect tree (repeated items), and its updates, run as a few effects. */
class Owned implements Owner {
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

// Repeated items with no repeat inside have nothing of their own to destroy but their updates:
// this many share one effect, so a long list does not pay two effects per item. A set-state
// re-runs the updates of every item in a group that has one reading the changed key.
const itemsPerEffect = 16;

/** Items whose updates run as one effect, stopped when the last of them goes. */
class ItemGroup {
  #live: number;
  readonly stop: () => void;
  constructor(members: readonly Item[]) {
    this.#live = members.length;
    this.stop = $effect.root(() => {
      $effect.pre(() => {
        for (const member of members) {
          if (member.updates !== null) for (const run of member.updates) run();
        }
      });
    });
  }
  leave(): void {
    if (--this.#live === 0) this.stop();
  }
}

/** Brings the element's attributes from `previous` to `next`; answers `next`. */
function applyAttributes(element: Element, next: ElementAttributes, previous: ElementAttributes): ElementAttributes {
  for (const name of Object.keys(previous)) if (!Object.hasOwn(next, name)) setAttribute(element, name, null);
  for (const name of Object.keys(next)) if (!Object.hasOwn(previous, name) || !Object.is(previous[name], next[name])) setAttribute(element, name, next[name]);
  return next;
}

/** The safe attributes of a props result, kept up to date while the effect that calls this lives. */
export function bindAttributes(element: Element, props: () => PropsResult): void {
  let current: ElementAttributes = {};
  $effect.pre(() => {
    const next = elementAttributes(props());
    if (next !== null) current = applyAttributes(element, next, current);
  });
}

// Elements of a drawn subtree keep their handlers here, and the subtree's root listens for all of them
// (an element's own listener for every handler costs more than the rest of its draw).
const handlersKey: unique symbol = Symbol('handlers');

interface Handlers {
  readonly handlers: readonly (readonly [string, unknown])[];
  readonly scope: Scope;
  readonly env: PlainEnvironment;
}

type Handling = Node & { [handlersKey]?: Handlers };

/** Runs the handlers for `name` of the elements from the event's target up to (not including) `root`, innermost first, as their own listeners would. */
function dispatch(root: Element, name: string, event: Event): void {
  for (let node = event.target as Node | null; node !== null && node !== root; node = node.parentNode) {
    const own = (node as Handling)[handlersKey];
    if (own === undefined) continue;
    for (const [handlerName, handler] of own.handlers) {
      if (handlerName === name) runEventHandler(handler, domEventRecord(event, node), own.env.handlers(own.scope.params), event);
    }
  }
}

const namesBelow = new WeakMap<readonly RenderTreeNode[], readonly string[]>();

/** The DOM event names some element among these nodes and below handles. */
function handledNames(nodes: readonly RenderTreeNode[]): readonly string[] {
  let names = namesBelow.get(nodes);
  if (names === undefined) {
    const found = new Set<string>();
    const visit = (node: RenderTreeNode): void => {
      if (node.kind === 'repeat') visit(node.children[0]);
      if (node.kind !== 'element') return;
      for (const name of domEventNames) if (handlerOf(node.events, name) !== undefined) found.add(name);
      node.children.forEach(visit);
    };
    nodes.forEach(visit);
    names = [...found];
    namesBelow.set(nodes, names);
  }
  return names;
}

/** What the nodes of a drawn subtree read: their params, and the live context of those params with its reader. */
function scopeOf(params: JsonRecord, env: PlainEnvironment): Scope {
  const context = env.contextOf(params);
  return { params, context, read: liveReader(context) };
}

/** Draws the children of an element whose own attributes and listeners are set elsewhere (and after this). */
export function buildChildren(element: Element, children: readonly RenderTreeNode[], params: JsonRecord, env: PlainEnvironment): () => void {
  // Before the element's own listeners, which run after those of the elements inside it.
  for (const name of handledNames(children)) element.addEventListener(name, (event) => dispatch(element, name, event));
  const owned = new Owned();
  untrack(() => {
    const scope = scopeOf(params, env);
    const inSvg = holdsSvg(element);
    for (const child of children) buildNode(child, scope, element, null, inSvg, env, owned);
    owned.flush();
  });
  return () => owned.destroy();
}

/** Draws a node before `before`; answers its first node, if it drew one. */
function buildNode(node: RenderTreeNode, scope: Scope, parent: Node, before: Node | null, inSvg: boolean, env: PlainEnvironment, owned: Owner): Node | null {
  if (node.kind === 'text') return buildText(node.value, scope, parent, before, owned);
  if (node.kind === 'element') return drawBlueprint(blueprintOf(node, inSvg), scope, parent, before, env, owned);
  if (node.kind !== 'repeat') return null;
  const end = document.createTextNode('');
  parent.insertBefore(end, before);
  buildRepeat(node, scope, end, inSvg, env, owned);
  return end;
}

function buildText(value: string, scope: Scope, parent: Node, before: Node | null, owned: Owner): Text {
  const pieces = textPieces(value);
  const text = document.createTextNode(pieces === null ? value : '');
  parent.insertBefore(text, before);
  if (pieces !== null) bindText(text, pieces, scope, owned);
  return text;
}

function bindText(text: Text, pieces: readonly TemplatePiece[], scope: Scope, owned: Owner): void {
  owned.update(() => {
    const filled = fillTemplate(pieces, scope);
    if (text.data !== filled) text.data = filled;
  });
}

/** A copy of an element's blueprint with its bound parts bound, placed before `before`; answers the copy. */
function drawBlueprint(blueprint: Blueprint, scope: Scope, parent: Node, before: Node | null, env: PlainEnvironment, owned: Owner): Element | null {
  const prototype = blueprint.root;
  if (prototype === null) return null;
  const root = prototype.cloneNode(true) as Element;
  const bindings = blueprint.bindings;
  // Found before anything is bound: a repeat adds nodes, a hidden element takes itself out.
  const targets: Node[] = new Array(bindings.length);
  for (let i = 0; i < bindings.length; i++) targets[i] = nodeAt(root, bindings[i]!.path);
  // Placed before anything is bound: an update may run at once, and one that hides the copy must find it in place.
  parent.insertBefore(root, before);
  const rootMarker = blueprint.rootBound ? parent.insertBefore(document.createTextNode(''), before) : null;
  for (let i = 0; i < bindings.length; i++) {
    const binding = bindings[i]!;
    const target = targets[i]!;
    switch (binding.kind) {
      case 'text':
        bindText(target as Text, binding.pieces, scope, owned);
        break;
      case 'properties':
        for (const name of Object.keys(binding.values)) setAttribute(target as Element, name, binding.values[name]);
        break;
      case 'listeners':
        (target as Handling)[handlersKey] = { handlers: binding.handlers, scope, env };
        break;
      case 'repeat':
        buildRepeat(binding.node, scope, target as Text, binding.inSvg, env, owned);
        break;
      case 'element': {
        const marker = (target === root ? rootMarker : target.nextSibling) as Text;
        bindElement(target as Element, marker, binding.node, binding.resolver, scope.context, owned);
        break;
      }
    }
  }
  return root;
}

/** An element shown while its condition passes and its props resolve; it keeps its place by the marker after it. */
function bindElement(element: Element, marker: Text, node: ElementRenderNode, resolver: PropsResolver | undefined, context: EvaluationContext, owned: Owner): void {
  let attributes: ElementAttributes = {};
  const resolve = (): PropsResult => (resolver === undefined ? shownAsFixed : resolver(() => context));
  owned.update(() => {
    const next = elementView(node.when, context, resolve);
    if (next !== null && resolver !== undefined) attributes = applyAttributes(element, next, attributes);
    // Whether it is in place is read from the DOM, never remembered: it is right whenever this runs.
    const attached = element.parentNode !== null;
    if (next !== null && !attached) marker.parentNode?.insertBefore(element, marker);
    else if (next === null && attached) element.remove();
  });
}

// An element whose props depend on nothing has them set by its blueprint; only its condition is bound.
const shownAsFixed: PropsResult = { ok: true, props: {} };

/**
 * A repeated item of a drawn subtree. An item with no repeat inside is its
 * own owner: its draw hands it its updates, which its group's effect runs;
 * any other item's draw runs inside an effect root of its own.
 */
class Item extends RepeatItem implements Owner {
  /** The item's first node, there while the item lives: its nodes run from it to the next item's first. */
  first: Node | null = null;
  /** The updates of an item in a group; null once it is gone. */
  updates: (() => void)[] | null = null;
  /** What stops the item: the group its updates run in, or the stop of its own effect root. */
  stopper: ItemGroup | (() => void) | null = null;
  #destroyers: (() => void)[] | null = null;
  add(destroy: () => void): void {
    (this.#destroyers ??= []).push(destroy);
  }
  update(run: () => void): void {
    (this.updates ??= []).push(run);
  }
  destroy(): void {
    const stopper = this.stopper;
    this.stopper = null;
    if (typeof stopper === 'function') stopper();
    else if (stopper !== null) {
      this.updates = null;
      this.first = null;
      stopper.leave();
    }
    const destroyers = this.#destroyers;
    this.#destroyers = null;
    if (destroyers !== null) for (const destroy of destroyers) destroy();
  }
}

/** A repeat whose items go before `end`. */
function buildRepeat(node: RepeatRenderNode, scope: Scope, end: Text, inSvg: boolean, env: PlainEnvironment, owned: Owner): void {
  const child = node.children[0];
  const list = new KeyedList<Item>();
  const share = env.repeatShare();
  owned.add(() => {
    list.clear((item) => item.destroy());
    share.release();
  });
  // An item drawn as one element that is always there starts with that element; any other starts with an empty text.
  const blueprint = child.kind === 'element' ? blueprintOf(child, inSvg) : undefined;
  const marked = child.kind === 'repeat' || (blueprint !== undefined && (blueprint.root === null || blueprint.rootBound));
  const grouped = child.kind === 'text' || (blueprint !== undefined && !blueprint.bindings.some((binding) => binding.kind === 'repeat'));
  // Grouped items made in one pass, started together once it is done.
  let ungrouped: Item[] = [];

  const draw = (itemScope: Scope, parent: Node, anchor: Node, owner: Owner): Node | null =>
    blueprint !== undefined ? drawBlueprint(blueprint, itemScope, parent, anchor, env, owner) : buildNode(child, itemScope, parent, anchor, inSvg, env, owner);

  const createItem = (key: string | number, entries: JsonRecord, anchor: Node): Item => {
    const parent = anchor.parentNode!;
    const item = new Item(key, entries);
    if (marked) item.first = parent.insertBefore(document.createTextNode(''), anchor);
    const itemScope = liveItem(scope, item) ?? scopeOf(entriesOver(scope.params, item), env);
    if (grouped) {
      const first = draw(itemScope, parent, anchor, item);
      item.first ??= first;
      ungrouped.push(item);
      return item;
    }
    item.stopper = $effect.root(() => {
      const itemOwned = new Owned();
      const first = draw(itemScope, parent, anchor, itemOwned);
      item.first ??= first;
      itemOwned.flush();
      return () => itemOwned.destroy();
    });
    return item;
  };

  const startGroups = (): void => {
    for (let start = 0; start < ungrouped.length; start += itemsPerEffect) {
      const members = ungrouped.slice(start, start + itemsPerEffect);
      const group = new ItemGroup(members);
      for (const member of members) member.stopper = group;
    }
    ungrouped = [];
  };

  const removeRange = (from: Node | null, until: Node): void => {
    let current: Node | null = from;
    while (current !== null && current !== until) {
      const next: Node | null = current.nextSibling;
      current.parentNode?.removeChild(current);
      current = next;
    }
  };

  $effect.pre(() => {
    const entries = drawnEntries(node, scope.context, scope.params, share);
    untrack(() => {
      let anchor: Node = end;
      list.update(entries, {
        // An item's nodes run from its first to the next item's first (or the end marker).
        gone: (item, next) => {
          removeRange(item.first, next?.first ?? end);
          item.destroy();
        },
        kept: (item, entry) => item.take(entry.entries),
        made: (entry) => createItem(entry.key, entry.entries, anchor),
        placed: (item) => {
          anchor = item.first ?? anchor;
        },
      });
      startGroups();
    });
  });
}
