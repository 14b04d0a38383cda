import { afterEach, describe, expect, it } from 'vitest';
import { clickRow, pressKey, type Modifiers, type TreeInput } from './tree-behaviour';
import { indexTree, type TreeModel } from './tree-model';
import { buildTreeNodes, type TreeFields } from './tree-nodes';
import { Typeahead } from './tree-typeahead';

const fields: TreeFields = { idField: 'id', textField: 'label', childrenField: 'children', parentIdField: 'parentId', routeField: 'route', disabledField: 'disabled' };
const modelOf = (rows: unknown[]) => indexTree(buildTreeNodes(rows, fields));

// a        (b, c below)
//   b      (d below)
//     d
//   c
// e        (f below)
//   f
// g        (h below)
//   h
const small = modelOf([
  { id: 'a', label: 'Apple' },
  { id: 'b', label: 'Banana', parentId: 'a' },
  { id: 'd', label: 'Date', parentId: 'b' },
  { id: 'c', label: 'Cherry', parentId: 'a' },
  { id: 'e', label: 'Elder' },
  { id: 'f', label: 'Fig', parentId: 'e' },
  { id: 'g', label: 'Grape' },
  { id: 'h', label: 'Hazel', parentId: 'g' },
]);

const none: Modifiers = { command: false, ctrl: false, shift: false };
const typeaheads: Typeahead[] = [];
afterEach(() => typeaheads.splice(0).forEach((t) => t.dispose()));

function inputOf(model: TreeModel, expanded: string[], selected: string[] = [], multiple = false): TreeInput {
  return { model, multiple, expandOnClick: true, selected: new Set(selected), expanded: new Set(expanded) };
}
function press(input: TreeInput, at: string, key: string, keys: Partial<Modifiers> = {}, typeahead = new Typeahead()) {
  typeaheads.push(typeahead);
  return pressKey(input, input.model.byId.get(at)!, key, { ...none, ...keys }, typeahead);
}
const click = (input: TreeInput, at: string, keys: Partial<Modifiers> = {}) => clickRow(input, input.model.byId.get(at)!, { ...none, ...keys });

describe('keys on a row', () => {
  it.each([
    ['Down into an open child', ['a', 'b'], 'a', 'ArrowDown', 'b'],
    ['Down out of a deep last child', ['a', 'b'], 'd', 'ArrowDown', 'c'],
    ['Down past a closed branch', [], 'a', 'ArrowDown', 'e'],
    ['Up into the last shown row of the row above', ['a', 'b'], 'e', 'ArrowUp', 'c'],
    ['Up to the parent', ['a'], 'b', 'ArrowUp', 'a'],
    ['Left from a closed row to its parent', ['a'], 'c', 'ArrowLeft', 'a'],
    ['Right into an open row', ['a'], 'a', 'ArrowRight', 'b'],
    ['Home', ['a', 'e'], 'f', 'Home', 'a'],
    ['End stays on shown rows', ['a'], 'b', 'End', 'g'],
    ['End goes into an open last branch', ['g'], 'a', 'End', 'h'],
  ])('%s', (_name, expanded, at, key, focus) => {
    const outcome = press(inputOf(small, expanded), at, key);
    expect(outcome.focus?.node.id).toBe(focus);
    expect(outcome.handled).toBe(true);
    expect(outcome.expanded).toBeUndefined();
  });

  it('opens and closes with Right and Left, and * opens every sibling with children', () => {
    expect([...press(inputOf(small, []), 'a', 'ArrowRight').expanded!]).toEqual(['a']);
    expect(press(inputOf(small, []), 'c', 'ArrowRight')).toEqual({ handled: true });
    expect([...press(inputOf(small, ['a', 'b']), 'a', 'ArrowLeft').expanded!]).toEqual(['b']);
    expect(press(inputOf(small, []), 'a', 'ArrowLeft').handled).toBe(false);
    expect([...press(inputOf(small, []), 'g', '*').expanded!]).toEqual(['a', 'e', 'g']);
  });

  it('selects with Enter alone, toggles with Space only when multiple, and leaves other keys to the page', () => {
    expect([...press(inputOf(small, [], ['a', 'g'], true), 'e', 'Enter').selected!]).toEqual(['e']);
    expect(press(inputOf(small, [], ['a']), 'e', ' ').selected).toBeUndefined();
    expect([...press(inputOf(small, [], ['a'], true), 'e', ' ').selected!]).toEqual(['a', 'e']);
    expect([...press(inputOf(small, [], ['a', 'e'], true), 'e', ' ').selected!]).toEqual(['a']);
    expect([...press(inputOf(small, [], ['a'], true), 'e', 'ArrowDown', { shift: true }).selected!]).toEqual(['a', 'g']);
    expect(press(inputOf(small, []), 'a', 'Tab').handled).toBe(false);
    expect(press(inputOf(small, []), 'a', '1').handled).toBe(false);
  });

  it('selects every shown row with Ctrl+A, and clears when all already are', () => {
    expect([...press(inputOf(small, ['e'], [], true), 'a', 'a', { ctrl: true }).selected!]).toEqual(['a', 'e', 'f', 'g']);
    expect([...press(inputOf(small, [], ['a', 'e', 'g'], true), 'a', 'a', { ctrl: true }).selected!]).toEqual([]);
  });

  it('jumps to a label by its first letters among the shown rows, wrapping to the top', () => {
    const input = inputOf(small, ['a']);
    expect(press(input, 'a', 'c').focus?.node.id).toBe('c');
    expect(press(input, 'g', 'B').focus?.node.id).toBe('b');
    expect(press(input, 'a', 'f').focus).toBeUndefined();
    const typed = new Typeahead();
    expect(press(input, 'a', 'g', {}, typed).focus?.node.id).toBe('g');
    expect(press(input, 'g', 'r', {}, typed).focus?.node.id).toBe('g');
  });
});

describe('clicks on a row', () => {
  it('selects alone and toggles a row with children; Ctrl toggles in and Shift extends when multiple', () => {
    const first = click(inputOf(small, [], ['g']), 'a');
    expect([...first.selected!]).toEqual(['a']);
    expect([...first.expanded!]).toEqual(['a']);
    expect(first.focus?.node.id).toBe('a');

    const added = click(inputOf(small, [], ['g'], true), 'e', { command: true });
    expect([...added.selected!]).toEqual(['g', 'e']);
    expect(added.expanded).toBeUndefined();
    expect([...click(inputOf(small, [], ['g', 'e'], true), 'g', { command: true }).selected!]).toEqual(['e']);

    // From the first chosen row to the clicked one along the shown rows.
    expect([...click(inputOf(small, ['a'], ['b'], true), 'e', { shift: true }).selected!]).toEqual(['b', 'c', 'e']);
    expect([...click(inputOf(small, ['a', 'b'], ['g'], true), 'd', { shift: true }).selected!]).toEqual(['g', 'd', 'c', 'e']);
  });

  it('reports nothing when the click changes nothing', () => {
    expect(click({ ...inputOf(small, [], ['g']), expandOnClick: false }, 'g')).toEqual({ handled: true, focus: small.byId.get('g') });
  });
});

describe('a large expanded tree', () => {
  // The widget's benchmark shape: 10,000 flat rows, ten roots, chains five levels deep.
  const rows = Array.from({ length: 10_000 }, (_, i) => {
    const level = i < 10 ? 0 : 1 + (i % 4);
    return { id: String(i), label: `Item ${i}`, parentId: level === 0 ? '' : String(level === 1 ? i % 10 : i - 1) };
  });
  const model = modelOf(rows);
  const all = [...model.byId.keys()];
  const input = inputOf(model, all);
  const documentOrder = [...model.byId.values()].sort((a, b) => a.order - b.order).map((entry) => entry.node.id);

  it('walks every row in order with the arrows and reaches the ends with Home and End', () => {
    const walk = (from: string, key: string) => {
      const seen = [from];
      for (let at = press(input, from, key).focus; at; at = press(input, at.node.id, key).focus) seen.push(at.node.id);
      return seen;
    };
    expect(walk(documentOrder[0]!, 'ArrowDown')).toEqual(documentOrder);
    expect(walk(documentOrder.at(-1)!, 'ArrowUp').reverse()).toEqual(documentOrder);

    expect(press(input, '5000', 'End').focus?.node.id).toBe(documentOrder.at(-1));
    expect(press(input, '5000', 'Home').focus?.node.id).toBe('0');
  });

  it('extends a selection across the whole tree with Shift', () => {
    const outcome = click({ ...input, multiple: true, selected: new Set([documentOrder.at(-1)!]) }, '0', { shift: true });
    expect(outcome.selected!.size).toBe(10_000);
  });
});
