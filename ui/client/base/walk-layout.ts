// The one walk over a screen layout. Every collector and check that looks at
// layout nodes (screen includes, screen references, and later the render-tree
// transform and the asset and icon collectors) goes through here, so they all
// agree on where a node's children are and how their places are written.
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

export function walkLayout(node: unknown, path: string, visit: LayoutVisitor): void {
  if (!isRecord(node)) return;
  if (visit(node, path) === false) return;
  const children = ownValue(node, 'children');
  if (Array.isArray(children)) children.forEach((child, i) => walkLayout(child, `${path}.children[${i}]`, visit));
  if (Object.hasOwn(node, 'child')) walkLayout(node.child, `${path}.child`, visit);
  const items = ownValue(node, 'items');
  if (Array.isArray(items)) items.forEach((item, i) => walkLayout(item, `${path}.items[${i}]`, visit));
}
