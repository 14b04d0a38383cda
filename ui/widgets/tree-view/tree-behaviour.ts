// What a click or a key on a tree row does to the selection, the expanded
// rows and the focus. Pure: it answers the new sets (only when they changed)
// and the row to focus; the widget applies them and reports the changes.

import {
  canExpand,
  lastVisible,
  nextVisible,
  previousVisible,
  visibleFrom,
  type Expanded,
  type TreeEntry,
  type TreeModel,
} from './tree-model';
import { typeaheadLetter, typeaheadMatch, type Typeahead } from './tree-typeahead';

export interface TreeInput {
  model: TreeModel;
  multiple: boolean;
  expandOnClick: boolean;
  /** The selection as ids in the order they were chosen. */
  selected: ReadonlySet<string>;
  expanded: Expanded;
}

export interface Modifiers {
  /** Ctrl, or Cmd on macOS. */
  command: boolean;
  ctrl: boolean;
  shift: boolean;
}

export interface TreeOutcome {
  selected?: Set<string>;
  expanded?: Set<string>;
  focus?: TreeEntry;
  /** The key was the tree's: keep it from the page. */
  handled: boolean;
}

const sameSet = (a: ReadonlySet<string>, b: ReadonlySet<string>) => a.size === b.size && [...a].every((id) => b.has(id));

/** A set copied on its first change, so that a key press that only moves the focus copies nothing. */
class Draft {
  #copy: Set<string> | undefined;
  constructor(private readonly from: ReadonlySet<string>) {}
  get ids(): ReadonlySet<string> {
    return this.#copy ?? this.from;
  }
  get changed(): Set<string> | undefined {
    return this.#copy && !sameSet(this.#copy, this.from) ? this.#copy : undefined;
  }
  protected write(): Set<string> {
    return (this.#copy ??= new Set(this.from));
  }
  add(id: string): void {
    this.write().add(id);
  }
  delete(id: string): void {
    if (this.ids.has(id)) this.write().delete(id);
  }
  toggle(id: string): void {
    if (this.ids.has(id)) this.delete(id);
    else this.add(id);
  }
}

/** The selection being worked on: one id at most unless multiple. */
class Selection extends Draft {
  constructor(
    from: ReadonlySet<string>,
    private readonly multiple: boolean,
  ) {
    super(from);
  }
  clear(): void {
    if (this.ids.size > 0) this.write().clear();
  }
  override add(id: string): void {
    if (!this.multiple) this.clear();
    super.add(id);
  }
}

/** One user action worked through on drafts of the state. */
class Step {
  readonly selection: Selection;
  readonly expanded: Draft;
  focus: TreeEntry | undefined;

  constructor(private readonly input: TreeInput) {
    this.selection = new Selection(input.selected, input.multiple);
    this.expanded = new Draft(input.expanded);
  }

  isOpen(entry: TreeEntry): boolean {
    return canExpand(entry) && this.expanded.ids.has(entry.node.id);
  }

  /** Selects from the first chosen row to this one, along the drawn rows. */
  selectUntil(entry: TreeEntry): void {
    const { model } = this.input;
    const anchorId = this.selection.ids.values().next().value;
    const anchor = anchorId === undefined ? undefined : model.byId.get(anchorId);
    if (!anchor) {
      this.selection.add(entry.node.id);
      return;
    }
    const [start, end] = anchor.order < entry.order ? [anchor, entry] : [entry, anchor];
    this.selection.clear();
    this.selection.add(anchor.node.id);
    for (const at of visibleFrom(model, this.expanded.ids, start)) {
      this.selection.add(at.node.id);
      if (at === end) break;
    }
  }

  /** Selects every drawn row, or clears when all of them already are. */
  selectAll(): void {
    const ids = [...visibleFrom(this.input.model, this.expanded.ids)].map((entry) => entry.node.id);
    if (ids.every((id) => this.selection.ids.has(id))) this.selection.clear();
    else if (this.input.multiple) ids.forEach((id) => this.selection.add(id));
    else if (ids[0] !== undefined) this.selection.add(ids[0]);
  }

  outcome(handled: boolean): TreeOutcome {
    const result: TreeOutcome = { handled };
    const selected = this.selection.changed;
    const expanded = this.expanded.changed;
    if (selected) result.selected = selected;
    if (expanded) result.expanded = expanded;
    if (this.focus) result.focus = this.focus;
    return result;
  }
}

/**
 * A click selects the row alone (Ctrl/Cmd toggles it in, Shift extends to
 * it) and, when set so, toggles a row with children.
 */
export function clickRow(input: TreeInput, entry: TreeEntry, keys: Modifiers): TreeOutcome {
  const step = new Step(input);
  const id = entry.node.id;
  const plain = !keys.command && !keys.shift;
  if (plain) step.selection.clear();
  if (input.expandOnClick && canExpand(entry) && (!input.multiple || plain)) {
    step.expanded.toggle(id);
  }
  if (keys.command) step.selection.toggle(id);
  else step.selection.add(id);
  if (keys.shift) step.selectUntil(entry);
  step.focus = entry;
  return step.outcome(true);
}

/** Arrows move and open/close, Home/End jump, Enter selects, Space toggles (multiple), letters search. */
export function pressKey(input: TreeInput, entry: TreeEntry, key: string, keys: Modifiers, typeahead: Typeahead): TreeOutcome {
  const step = new Step(input);
  const id = entry.node.id;
  switch (key) {
    case 'ArrowLeft':
      if (step.isOpen(entry)) step.expanded.delete(id);
      else if (entry.parent) step.focus = entry.parent;
      else return { handled: false };
      break;
    case 'ArrowRight':
      if (!canExpand(entry)) break;
      if (step.isOpen(entry)) step.focus = entry.children![0];
      else step.expanded.add(id);
      break;
    case 'ArrowUp':
    case 'ArrowDown': {
      const target = key === 'ArrowUp' ? previousVisible(entry, input.expanded) : nextVisible(entry, input.expanded);
      step.focus = target;
      if (target && keys.shift) step.selection.toggle(target.node.id);
      break;
    }
    case ' ':
      if (!input.multiple) break;
      if (keys.shift) step.selectUntil(entry);
      else step.selection.toggle(id);
      break;
    case 'Enter':
      step.selection.clear();
      step.selection.add(id);
      break;
    case 'Home':
      step.focus = input.model.roots[0];
      break;
    case 'End':
      step.focus = lastVisible(input.model, input.expanded);
      break;
    case '*':
      for (const sibling of entry.siblings) if (canExpand(sibling)) step.expanded.add(sibling.node.id);
      break;
    default:
      if (!typeaheadLetter.test(key)) return { handled: false };
      if (keys.ctrl) {
        if (key === 'a') step.selectAll();
      } else {
        step.focus = typeaheadMatch(input.model, input.expanded, entry, typeahead.type(key));
      }
  }
  return step.outcome(true);
}
