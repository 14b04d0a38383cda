// The tree items indexed once per build: each entry knows its parent, its
// position among its siblings and its place in document order, so moving
// through the visible rows costs a step, not a scan of the whole tree.

import type { TreeNode } from './tree-nodes';

export interface TreeEntry {
  node: TreeNode;
  parent: TreeEntry | undefined;
  siblings: TreeEntry[];
  index: number;
  depth: number;
  /** Position in document order over all items, shown or not. */
  order: number;
  children: TreeEntry[] | undefined;
}

export interface TreeModel {
  roots: TreeEntry[];
  /** The first entry of each id in document order. */
  byId: Map<string, TreeEntry>;
}

export function indexTree(nodes: readonly TreeNode[]): TreeModel {
  const byId = new Map<string, TreeEntry>();
  let order = 0;
  const level = (list: readonly TreeNode[], parent: TreeEntry | undefined, depth: number): TreeEntry[] => {
    const siblings: TreeEntry[] = [];
    for (const node of list) {
      const entry: TreeEntry = { node, parent, siblings, index: siblings.length, depth, order: order++, children: undefined };
      siblings.push(entry);
      if (!byId.has(node.id)) byId.set(node.id, entry);
      if (node.children) entry.children = level(node.children, entry, depth + 1);
    }
    return siblings;
  };
  return { roots: level(nodes, undefined, 0), byId };
}

export type Expanded = ReadonlySet<string>;

export const canExpand = (entry: TreeEntry): boolean => entry.children !== undefined;

const isOpen = (entry: TreeEntry, expanded: Expanded): boolean => entry.children !== undefined && expanded.has(entry.node.id);

function lastVisibleWithin(entry: TreeEntry, expanded: Expanded): TreeEntry {
  let at = entry;
  while (isOpen(at, expanded)) at = at.children!.at(-1)!;
  return at;
}

/** The row below this one in the drawn tree. */
export function nextVisible(entry: TreeEntry, expanded: Expanded): TreeEntry | undefined {
  if (isOpen(entry, expanded)) return entry.children![0];
  for (let at: TreeEntry | undefined = entry; at; at = at.parent) {
    const sibling = at.siblings[at.index + 1];
    if (sibling) return sibling;
  }
  return undefined;
}

/** The row above this one in the drawn tree. */
export function previousVisible(entry: TreeEntry, expanded: Expanded): TreeEntry | undefined {
  const sibling = entry.siblings[entry.index - 1];
  return sibling ? lastVisibleWithin(sibling, expanded) : entry.parent;
}

export function lastVisible(model: TreeModel, expanded: Expanded): TreeEntry | undefined {
  const last = model.roots.at(-1);
  return last && lastVisibleWithin(last, expanded);
}

/** Whether every ancestor of the entry is expanded. */
export function isShown(entry: TreeEntry, expanded: Expanded): boolean {
  for (let at = entry.parent; at; at = at.parent) if (!expanded.has(at.node.id)) return false;
  return true;
}

/** The drawn rows in order, starting at an entry (the first row when none). */
export function* visibleFrom(model: TreeModel, expanded: Expanded, start?: TreeEntry): Generator<TreeEntry> {
  for (let at = start ?? model.roots[0]; at; at = nextVisible(at, expanded)) yield at;
}
