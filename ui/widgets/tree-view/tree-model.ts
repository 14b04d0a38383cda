// The tree items indexed once per build: each entry knows its parent, its
// position among its siblings and its place in document order, so moving
// through the visible rows costs a step, not a scan of the whole tree.

import type { TreeNode } from './tree-nodes';

export interface TreeEntry {
  readonly node: TreeNode;
  readonly parent: TreeEntry | undefined;
  readonly siblings: readonly TreeEntry[];
  readonly index: number;
  readonly depth: number;
  /** Position in document order over all items, shown or not; set once `byId` has been read. */
  readonly order: number;
  /** Made on first read: most items are never shown. */
  readonly children: readonly TreeEntry[] | undefined;
}

export interface TreeModel {
  readonly roots: readonly TreeEntry[];
  /** The first entry of each id in document order; walks the whole tree on first read. */
  readonly byId: ReadonlyMap<string, TreeEntry>;
}

class Entry implements TreeEntry {
  order = -1;
  #children: readonly TreeEntry[] | undefined | null = null;

  constructor(
    readonly node: TreeNode,
    readonly parent: TreeEntry | undefined,
    readonly siblings: readonly TreeEntry[],
    readonly index: number,
    readonly depth: number,
  ) {}

  get children(): readonly TreeEntry[] | undefined {
    if (this.#children === null) this.#children = this.node.children && entriesOf(this.node.children, this, this.depth + 1);
    return this.#children;
  }
}

function entriesOf(nodes: readonly TreeNode[], parent: TreeEntry | undefined, depth: number): TreeEntry[] {
  const siblings: Entry[] = [];
  for (const node of nodes) siblings.push(new Entry(node, parent, siblings, siblings.length, depth));
  return siblings;
}

export function indexTree(nodes: readonly TreeNode[]): TreeModel {
  const roots = entriesOf(nodes, undefined, 0);
  let byId: Map<string, TreeEntry> | undefined;
  const walk = (list: readonly TreeEntry[], into: Map<string, TreeEntry>, order: number): number => {
    for (const entry of list) {
      (entry as Entry).order = order++;
      if (!into.has(entry.node.id)) into.set(entry.node.id, entry);
      if (entry.children) order = walk(entry.children, into, order);
    }
    return order;
  };
  return {
    roots,
    get byId() {
      if (!byId) walk(roots, (byId = new Map()), 0);
      return byId;
    },
  };
}

export type Expanded = ReadonlySet<string>;

export const canExpand = (entry: TreeEntry): boolean => entry.node.children !== undefined;

const isOpen = (entry: TreeEntry, expanded: Expanded): boolean => canExpand(entry) && expanded.has(entry.node.id);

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

/** The drawn rows in order, starting at an entry (the first row when none). */
export function* visibleFrom(model: TreeModel, expanded: Expanded, start?: TreeEntry): Generator<TreeEntry> {
  for (let at = start ?? model.roots[0]; at; at = nextVisible(at, expanded)) yield at;
}
