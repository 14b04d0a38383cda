// The one walk over a screen layout. Every collector and check that looks at
// layout nodes (screen includes, screen references, the render-tree
// transform) goes through here, so they all agree on where a node's children
// are and how their places are written.
//
//   walkLayout(screen.layout, 'layout', (node, path) => { ... });
//
// A node is a JSON object; anything else is skipped without a visit. Nodes
// are visited parent first, then `children[i]`, `child` and `items[i]` in
// that order, each with its path (`layout.children[0].child.items[2]`). A
// visitor that answers false keeps the walk out of that node's children.
// Keys are read as own keys only.

import { isRecord, ownValue, type JsonRecord } from './json-record';

export type LayoutVisitor = (node: JsonRecord, path: string) => void | boolean;

/** The keys under which a node holds other nodes, in walk order. */
export type ChildKey = 'children' | 'child' | 'items';

const allChildKeys: readonly ChildKey[] = ['children', 'child', 'items'];
/** The children a node draws itself; `items` are a prop's nodes, drawn by the component that takes them. */
export const drawnChildKeys: readonly ChildKey[] = ['children', 'child'];

/** What a node holds under one of its child keys, as written: a list is not yet checked to be one. */
export interface HeldChildren {
  key: ChildKey;
  value: unknown;
}

/** The child keys a node sets among `keys` (own keys only), in walk order, with what each holds. */
export function heldChildren(node: JsonRecord, keys: readonly ChildKey[] = allChildKeys): HeldChildren[] {
  const held: HeldChildren[] = [];
  for (const key of keys) {
    const value = ownValue(node, key);
    if (value !== undefined) held.push({ key, value });
  }
  return held;
}

/** Calls `each` with what a node holds under `keys`, in walk order; an index only for list entries. */
export function forEachChild(node: JsonRecord, each: (value: unknown, key: ChildKey, index?: number) => void, keys: readonly ChildKey[] = allChildKeys): void {
  for (const { key, value } of heldChildren(node, keys)) {
    if (key === 'child') each(value, key);
    else if (Array.isArray(value)) value.forEach((entry, i) => each(entry, key, i));
  }
}

export function walkLayout(node: unknown, path: string, visit: LayoutVisitor): void {
  if (!isRecord(node)) return;
  if (visit(node, path) === false) return;
  forEachChild(node, (child, key, index) => walkLayout(child, index === undefined ? `${path}.${key}` : `${path}.${key}[${index}]`, visit));
}
