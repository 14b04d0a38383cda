import { describe, expect, it } from 'vitest';
import { drawBody, type BodyDrawing } from './body-rows';
import { gridView } from './grid-view';

const view = gridView({ columns: [{ key: 'id', identity: true }, { key: 'name', primary: true }, { key: 'site', link: { route: '/s/{{id}}' } }] });
const row = (id: number, name = `n${id}`) => ({ id, name, $identity: String(id) });
const draw = (rows: Record<string, unknown>[], previous?: BodyDrawing, state: Record<string, unknown> = {}) => drawBody(view, rows, state, previous);
const slots = (drawing: BodyDrawing) => drawing.rows.map((r) => r.slot);

describe('body rows', () => {
  it('works out each row once: key, texts, classes, link row', () => {
    const [first] = draw([{ id: 1, name: true, site: null }]).rows;
    expect(first!.key).toBe('row:1');
    expect(first!.cells.map((c) => [c.kind, c.text])).toEqual([['text', '1'], ['text', 'Yes'], ['link', '']]);
    expect(first!.cells[1]!.class).toContain('font-medium');
    expect(first!.cells[2]!.class).not.toContain('text-[var(--app-text-soft)]');
    expect([first!.plain, first!.route]).toEqual([false, '/s/{{id}}']);
  });

  it('keeps the value of a row whose record and state stayed, and its slot when either changed', () => {
    const first = draw([row(1), row(2), row(3)]);
    const second = draw([row(2), row(3, 'renamed'), row(1)], first);
    expect(second.rows[0]).toBe(first.rows[1]);
    expect(second.rows[2]).toBe(first.rows[0]);
    expect(second.rows[1]).not.toBe(first.rows[2]);
    expect(slots(second)).toEqual([1, 2, 0]);
    const editing = draw([row(2), row(3, 'renamed'), row(1)], second, { editingRowId: '2' });
    expect(editing.rows[0]).not.toBe(second.rows[0]);
    expect([editing.rows[0]!.editing, editing.rows[0]!.route, editing.rows[0]!.cells[1]!.kind]).toEqual([true, '', 'text']);
  });

  it.each([
    ['a new page takes the slots of the rows that left, in order', [row(1), row(2), row(3)], [row(4), row(5), row(6)], [0, 1, 2]],
    ['rows that stay keep theirs; new ones take the freed ones, then new slots', [row(1), row(2)], [row(2), row(7), row(8), row(9)], [1, 0, 2, 3]],
    ['fewer rows leave slots unused', [row(1), row(2), row(3)], [row(3)], [2]],
  ])('%s', (_name, before, after, expected) => {
    expect(slots(draw(after, draw(before)))).toEqual(expected);
  });

  it('gives twins and group rows keys of their own, and keeps nothing for another view', () => {
    const drawing = draw([row(1), row(1), { $group: true, $groupKey: '1', $groupLabel: '1 (2)' }]);
    expect(drawing.rows.map((r) => [r.key, r.slot, r.group])).toEqual([['row:1', 0, false], ['row:1#1', 1, false], ['group:1', 2, true]]);
    expect(drawing.rows[2]!.label).toBe('1 (2)');
    const other = drawBody(gridView({ columns: [{ key: 'id' }] }), [row(1)], {}, drawing);
    expect([other.rows[0]!.slot, other.slots]).toEqual([0, 1]);
  });
});
