// The tree's rows, made and kept up to date by hand. A tree can show
// thousands of rows at once (one click opens hundreds), and a component per
// row costs several times what the elements themselves cost. Rows exist only
// below expanded items; a change touches only the rows it concerns. Texts go
// in as text, never as markup.

import type { TreeEntry, TreeModel } from './tree-model';
import { rowClass, rowPadding } from './tree-nodes';

export interface RowsState {
  model: TreeModel;
  selected: ReadonlySet<string>;
  expanded: ReadonlySet<string>;
  selectable: boolean;
  showCheckboxes: boolean;
  itemClassName: string;
  selectedItemClassName: string;
}

export interface RowsEvents {
  rowId(entry: TreeEntry): string;
  click(entry: TreeEntry, event: MouseEvent): void;
  key(entry: TreeEntry, event: KeyboardEvent): void;
}

interface Row {
  entry: TreeEntry;
  element: HTMLElement;
  marker: HTMLElement;
  checkbox: HTMLInputElement | undefined;
  group: HTMLElement | undefined;
  selected: boolean;
}

const markerClass = 'inline-flex size-4 shrink-0 items-center justify-center text-xs';
const labelClass = 'min-w-0 flex-1 truncate';

export class TreeRows {
  #rows = new Map<string, Row[]>();
  #ofElement = new WeakMap<Element, Row>();
  #state: RowsState | undefined;
  #tabStop: Row | undefined;
  #blanks = new Map<number, HTMLElement>();
  #classes = new Map<number, string>();

  constructor(
    private readonly root: HTMLElement,
    private readonly events: RowsEvents,
  ) {
    root.addEventListener('click', this.#onClick);
    root.addEventListener('keydown', this.#onKey);
  }

  destroy(): void {
    this.root.removeEventListener('click', this.#onClick);
    this.root.removeEventListener('keydown', this.#onKey);
  }

  update(next: RowsState): void {
    const last = this.#state;
    this.#state = next;
    if (
      !last ||
      last.model !== next.model ||
      last.selectable !== next.selectable ||
      last.showCheckboxes !== next.showCheckboxes ||
      last.itemClassName !== next.itemClassName ||
      last.selectedItemClassName !== next.selectedItemClassName
    ) {
      this.#redraw();
    } else {
      if (last.expanded !== next.expanded) {
        for (const id of changedIds(last.expanded, next.expanded)) for (const row of [...this.#rowsOf(id)]) this.#drawOpen(row);
      }
      if (last.selected !== next.selected) {
        for (const id of changedIds(last.selected, next.selected)) for (const row of this.#rowsOf(id)) this.#drawSelected(row);
      }
    }
    this.#placeTabStop();
  }

  #redraw(): void {
    const state = this.#state!;
    const focused = this.root.contains(document.activeElement) ? document.activeElement!.id : '';
    this.#rows.clear();
    this.#tabStop = undefined;
    this.#blanks.clear();
    this.#classes.clear();
    this.root.replaceChildren(this.#fragment(state.model.roots));
    if (focused !== '') document.getElementById(focused)?.focus();
  }

  #fragment(entries: readonly TreeEntry[]): DocumentFragment {
    const fragment = document.createDocumentFragment();
    for (const entry of entries) {
      const row = this.#make(entry);
      fragment.append(row.element);
      if (row.group) fragment.append(row.group);
    }
    return fragment;
  }

  /**
   * An unselected, enabled and closed row at a depth, with or without
   * children, cloned for each row: a row then needs only its own texts.
   */
  #blankRow(depth: number, parent: boolean): HTMLElement {
    const key = depth * 2 + (parent ? 1 : 0);
    const cached = this.#blanks.get(key);
    if (cached) return cached;
    const state = this.#state!;
    const element = document.createElement('div');
    element.setAttribute('role', 'treeitem');
    element.tabIndex = -1;
    element.className = this.#classOf(parent, false, false);
    element.setAttribute('style', rowPadding(depth));
    if (state.selectable) element.setAttribute('aria-selected', 'false');
    if (parent) {
      element.setAttribute('data-expanded', 'false');
      element.setAttribute('aria-expanded', 'false');
    }
    const marker = document.createElement('span');
    marker.className = markerClass;
    marker.setAttribute('aria-hidden', 'true');
    if (parent) marker.textContent = '+';
    element.append(marker);
    if (state.showCheckboxes) {
      const checkbox = document.createElement('input');
      checkbox.type = 'checkbox';
      checkbox.className = 'size-4 shrink-0';
      checkbox.tabIndex = -1;
      checkbox.readOnly = true;
      element.append(checkbox);
    }
    const label = document.createElement('span');
    label.className = labelClass;
    element.append(label);
    this.#blanks.set(key, element);
    return element;
  }

  #make(entry: TreeEntry): Row {
    const state = this.#state!;
    const { node } = entry;
    const element = this.#blankRow(entry.depth, node.children !== undefined).cloneNode(true) as HTMLElement;
    element.id = this.events.rowId(entry);
    const marker = element.firstElementChild as HTMLElement;
    const label = element.lastElementChild as HTMLElement;
    label.textContent = node.label;
    const checkbox = state.showCheckboxes ? (marker.nextElementSibling as HTMLInputElement) : undefined;
    checkbox?.setAttribute('aria-label', node.label);

    const row: Row = { entry, element, marker, checkbox, group: undefined, selected: false };
    this.#ofElement.set(element, row);
    const same = this.#rows.get(node.id);
    if (same) same.push(row);
    else this.#rows.set(node.id, [row]);

    if (node.disabled) {
      element.setAttribute('aria-disabled', 'true');
      this.#drawSelected(row, true);
    } else {
      this.#drawSelected(row);
    }
    if (node.children && state.expanded.has(node.id)) this.#drawOpen(row);
    return row;
  }

  /** Rows differ in class only by these three traits, so each class text is made once. */
  #classOf(parent: boolean, selected: boolean, disabled: boolean): string {
    const key = (parent ? 1 : 0) | (selected ? 2 : 0) | (disabled ? 4 : 0);
    let text = this.#classes.get(key);
    if (text === undefined) {
      const state = this.#state!;
      text = rowClass({ children: parent ? [] : undefined, disabled }, selected, state.selectedItemClassName, state.itemClassName);
      this.#classes.set(key, text);
    }
    return text;
  }

  #rowsOf(id: string): readonly Row[] {
    return this.#rows.get(id) ?? [];
  }

  #drawSelected(row: Row, force = false): void {
    const state = this.#state!;
    const selected = state.selectable && state.selected.has(row.entry.node.id);
    if (selected === row.selected && !force) return;
    row.selected = selected;
    const { element } = row;
    const { node } = row.entry;
    element.className = this.#classOf(node.children !== undefined, selected, node.disabled);
    if (selected) element.setAttribute('data-selected', '');
    else element.removeAttribute('data-selected');
    if (state.selectable) element.setAttribute('aria-selected', String(selected));
    if (row.checkbox) row.checkbox.checked = selected;
  }

  /** The marker, the expanded attributes and the group of children, as the expanded ids say. */
  #drawOpen(row: Row): void {
    const { entry, element, marker } = row;
    if (!entry.node.children) return;
    const open = this.#state!.expanded.has(entry.node.id);
    const text = open ? 'true' : 'false';
    element.setAttribute('data-expanded', text);
    element.setAttribute('aria-expanded', text);
    marker.textContent = open ? '-' : '+';
    if (open && !row.group) {
      row.group = document.createElement('div');
      row.group.setAttribute('role', 'group');
      row.group.append(this.#fragment(entry.children!));
      element.after(row.group);
    } else if (!open && row.group) {
      this.#forget(entry.children!);
      row.group.remove();
      row.group = undefined;
    }
  }

  /** Drops the rows of entries no longer drawn. */
  #forget(entries: readonly TreeEntry[]): void {
    for (const entry of entries) {
      const rows = this.#rows.get(entry.node.id);
      const row = rows?.find((r) => r.entry === entry);
      if (!rows || !row) continue;
      if (rows.length === 1) this.#rows.delete(entry.node.id);
      else rows.splice(rows.indexOf(row), 1);
      if (row.group && entry.children) this.#forget(entry.children);
    }
  }

  /** One row takes the Tab key: the first drawn selected row, else the first row. */
  #placeTabStop(): void {
    const state = this.#state!;
    let next: Row | undefined;
    for (const id of state.selected) {
      next = this.#rows.get(id)?.[0];
      if (next) break;
    }
    const first = state.model.roots[0];
    next ??= first && this.#rowsOf(first.node.id).find((row) => row.entry === first);
    if (next === this.#tabStop) return;
    if (this.#tabStop) this.#tabStop.element.tabIndex = -1;
    if (next) next.element.tabIndex = 0;
    this.#tabStop = next;
  }

  #rowOf(event: Event): Row | undefined {
    const target = event.target instanceof Element ? event.target.closest('[role="treeitem"]') : null;
    return target && this.root.contains(target) ? this.#ofElement.get(target) : undefined;
  }

  #onClick = (event: MouseEvent): void => {
    // The check box only shows the selection; the row's click decides it.
    if (event.target instanceof HTMLInputElement) event.preventDefault();
    const row = this.#rowOf(event);
    if (row) this.events.click(row.entry, event);
  };

  #onKey = (event: KeyboardEvent): void => {
    const row = this.#rowOf(event);
    if (row) this.events.key(row.entry, event);
  };
}

function* changedIds(before: ReadonlySet<string>, after: ReadonlySet<string>): Generator<string> {
  for (const id of before) if (!after.has(id)) yield id;
  for (const id of after) if (!before.has(id)) yield id;
}
