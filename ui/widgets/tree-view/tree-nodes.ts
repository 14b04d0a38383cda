// The tree widget's pure parts: rows (nested or flat) turned into tree items,
// the selection and expansion values normalised, and the row's look.

import { isRecord, type JsonRecord } from '../../client/base/json-record';

export interface TreeNode {
  id: string;
  label: string;
  route?: string;
  disabled: boolean;
  raw: JsonRecord;
  children?: TreeNode[];
}

export interface TreeFields {
  idField: string;
  textField: string;
  childrenField: string;
  parentIdField: string;
  routeField: string;
  disabledField: string;
}

/** A text stays, a number becomes its decimal text, anything else is absent. */
export function memberText(row: JsonRecord, field: string): string | undefined {
  const value = Object.hasOwn(row, field) ? row[field] : undefined;
  if (typeof value === 'string') return value;
  if (typeof value === 'number') return String(value);
  return undefined;
}

function nodeOf(row: JsonRecord, id: string, fields: TreeFields): TreeNode {
  const node: TreeNode = {
    id,
    label: memberText(row, fields.textField) ?? id,
    disabled: Boolean(Object.hasOwn(row, fields.disabledField) && row[fields.disabledField]),
    raw: row,
  };
  const route = memberText(row, fields.routeField);
  if (route !== undefined) node.route = route;
  return node;
}

function nestedNodes(rows: readonly unknown[], prefix: string, fields: TreeFields): TreeNode[] {
  return rows.filter(isRecord).map((row, index) => {
    const fallback = prefix === '' ? String(index) : `${prefix}-${index}`;
    const node = nodeOf(row, memberText(row, fields.idField) ?? fallback, fields);
    const children = Object.hasOwn(row, fields.childrenField) ? row[fields.childrenField] : undefined;
    if (Array.isArray(children)) {
      const built = nestedNodes(children, node.id, fields);
      if (built.length > 0) node.children = built;
    }
    return node;
  });
}

/**
 * Flat rows: each row filed under its id (a later row with the same id wins
 * the index) and hung below its parent. Each id is placed once and never
 * below its own descendant, so duplicate ids and cyclic parent links still
 * end: the rows of a cycle stay at the top level.
 */
export function buildTreeFromFlatRows(rows: readonly unknown[], fields: TreeFields): TreeNode[] {
  const kept = rows.filter(isRecord);
  const ids: string[] = [];
  const index = new Map<string, TreeNode>();
  // The parent id of the last row with each id; empty or absent for none.
  const parentOf = new Map<string, string | undefined>();
  kept.forEach((row, i) => {
    const id = memberText(row, fields.idField) ?? String(i);
    ids.push(id);
    index.set(id, nodeOf(row, id, fields));
    parentOf.set(id, memberText(row, fields.parentIdField));
  });
  const parentNode = (id: string): TreeNode | undefined => {
    const parent = parentOf.get(id);
    return parent ? index.get(parent) : undefined;
  };

  // A parent link counts only when it leads to the top without passing an id
  // twice. Every id on a walk shares its answer, so each id is walked once.
  const answered = new Map<string, boolean>();
  const reachesTop = (id: string): boolean => {
    // Most rows follow their parent, whose answer is then known already.
    const parent = parentOf.get(id)!;
    const known = parent === id ? false : answered.get(parent);
    if (known !== undefined) {
      answered.set(id, known);
      return known;
    }
    const walked: string[] = [];
    const onWalk = new Set<string>();
    let answer = true;
    for (let at: string | undefined = id; at !== undefined && index.has(at); at = parentOf.get(at) || undefined) {
      const settled = answered.get(at);
      if (settled !== undefined) {
        answer = settled;
        break;
      }
      if (onWalk.has(at)) {
        answer = false;
        break;
      }
      onWalk.add(at);
      walked.push(at);
    }
    for (const at of walked) answered.set(at, answer);
    return answer;
  };

  const roots: TreeNode[] = [];
  // Only a repeated id needs remembering which ids were placed.
  const placed = index.size < ids.length ? new Set<string>() : undefined;
  for (const id of ids) {
    if (placed) {
      if (placed.has(id)) continue;
      placed.add(id);
    }
    const node = index.get(id)!;
    const parent = parentNode(id);
    if (parent && reachesTop(id)) (parent.children ??= []).push(node);
    else roots.push(node);
  }
  return roots;
}

export function buildTreeNodes(items: unknown, fields: TreeFields): TreeNode[] {
  const rows = Array.isArray(items) ? items : [];
  return fields.parentIdField === '' ? nestedNodes(rows, '', fields) : buildTreeFromFlatRows(rows, fields);
}

/** The ids of a list or a non-empty text, as texts; anything else none. */
export function idList(value: unknown): string[] {
  if (Array.isArray(value)) return value.map((v) => String(v));
  if (typeof value === 'string' && value !== '') return [value];
  return [];
}

/** The selection prop as the widget adopts it. */
export function normalizeSelection(value: unknown, multiple: boolean): unknown {
  if (multiple) return typeof value === 'number' ? [String(value)] : idList(value);
  return Array.isArray(value) ? value[0] : value;
}

/** What the builder gets: a list (multiple) or one id (single); nothing when not selectable. */
export function selectionForBuilder(adopted: unknown, multiple: boolean, selectable: boolean): string[] | string | undefined {
  if (multiple) return selectable ? idList(Array.isArray(adopted) ? adopted : adopted === undefined || adopted === null ? [] : [adopted]) : [];
  if (!selectable) return undefined;
  const single = Array.isArray(adopted) ? adopted[0] : adopted;
  return typeof single === 'string' ? single : typeof single === 'number' ? String(single) : undefined;
}

/** A selection reported by the builder: texts (multiple) or one text (single). */
export function selectionFromBuilder(value: unknown, multiple: boolean): string[] | string | undefined {
  if (multiple) {
    if (value instanceof Set || Array.isArray(value)) return [...value].map((v) => String(v));
    return typeof value === 'string' ? [value] : [];
  }
  return typeof value === 'string' ? value : undefined;
}

/** "padding-left" of a row at a depth: 0.5rem, then 1.125rem a level. */
export function rowPadding(depth: number): string {
  return `padding-left: ${depth * 1.125 + 0.5}rem;`;
}

export function rowClass(node: Pick<TreeNode, 'children' | 'disabled'>, selected: boolean, selectedItemClassName: string, itemClassName: string): string {
  return [
    'flex min-h-8 cursor-default select-none items-center gap-2 rounded-md px-2 py-1.5 text-sm outline-none transition-colors',
    node.children ? 'font-medium' : '',
    selected
      ? 'bg-[var(--app-surface-muted-bg)] text-[var(--app-text)]'
      : 'text-[var(--app-text-soft)] hover:bg-[var(--app-surface-muted-bg)] hover:text-[var(--app-text)]',
    node.disabled ? 'pointer-events-none opacity-50' : '',
    selected ? selectedItemClassName : '',
    itemClassName,
  ]
    .filter((part) => part !== '')
    .join(' ');
}
