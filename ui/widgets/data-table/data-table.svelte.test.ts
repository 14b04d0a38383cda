import { flushSync, mount, unmount } from 'svelte';
import { afterEach, describe, expect, it, vi } from 'vitest';
import DataTable from './DataTable.svelte';
import { cellText, chosenFilterValue, chosenValue, commandValue, expandRouteTemplate, gridView, rowIdentity, truthyValue } from './grid-view';
import { buildTableModel } from './table-model';

type Row = Record<string, unknown>;
let mounted: Record<string, unknown>[] = [];

function render(props: Record<string, unknown>) {
  const target = document.createElement('div');
  document.body.append(target);
  const onCommand = vi.fn();
  const onNavigate = vi.fn();
  mounted.push(mount(DataTable, { target, props: { onCommand, onNavigate, ...props } as never }));
  flushSync();
  const texts = (selector: string) => [...target.querySelectorAll(selector)].map((e) => e.textContent!.trim());
  const button = (name: string) => target.querySelector(`button[aria-label="${name}"]`) as HTMLButtonElement | null;
  return { target, onCommand, onNavigate, texts, button };
}

afterEach(() => {
  for (const instance of mounted) unmount(instance);
  mounted = [];
  document.body.innerHTML = '';
});

const columns = [
  { key: 'id', label: 'Id', sortable: false, identity: true },
  { key: 'name', label: 'Name', primary: true, editable: true, link: { route: '/users/{{id}}' }, filter: true },
  { key: 'active', label: 'Active', editable: true, editor: { type: 'checkbox' } },
  { key: 'secret', label: 'Secret', editable: true, editOnly: true, editor: { type: 'password' } },
];
const edit = { updateAction: 'update', deleteAction: 'remove' };

describe('DataTable', () => {
  it('shows preview rows before any state, and "No results." without rows', () => {
    const { texts } = render({ grid: { columns, previewRows: [{ id: 1, name: 'Ann', active: true }] } });
    expect(texts('tbody td')).toEqual(['1', 'Ann', 'Yes']);
    const empty = render({ grid: { columns, edit }, state: { viewRows: [] } });
    expect(empty.texts('tbody td')).toEqual(['No results.']);
    expect(empty.target.querySelector('tbody td')!.getAttribute('colspan')).toBe('4');
  });

  it('draws only the first page of preview rows or unpaged rows', () => {
    const many = Array.from({ length: 30 }, (_, i) => ({ id: i + 1, name: `n${i + 1}` }));
    const cases = [
      { props: { grid: { columns, previewRows: many } }, shown: 10 },
      { props: { grid: { columns, rowsPerPage: 25, previewRows: many } }, shown: 25 },
      { props: { grid: { columns, query: { pageSize: 5 } }, state: { rows: many } }, shown: 5 },
      { props: { grid: { columns }, state: { rows: many, pageSize: 3 } }, shown: 3 },
      { props: { grid: { columns, previewRows: many }, state: { viewRows: many } }, shown: 30 },
    ];
    for (const { props, shown } of cases) {
      const { target } = render(props);
      expect(target.querySelectorAll('tbody tr')).toHaveLength(shown);
      expect(target.querySelector('tbody td')!.textContent).toBe('1');
    }
  });

  it('sorts from sortable headers only and marks the sorted column', () => {
    const { target, onCommand, texts } = render({ grid: { columns }, state: { viewRows: [], sortKey: 'name', sortDirection: 'desc' } });
    expect(texts('thead tr:first-child th')).toEqual(['Id', 'Name desc', 'Active']);
    expect(target.querySelector('thead th')!.querySelector('button')).toBeNull();
    (target.querySelector('thead th')! as HTMLElement).click();
    expect(onCommand).not.toHaveBeenCalled();
    target.querySelectorAll('thead button')[0]!.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    expect(onCommand).toHaveBeenCalledExactlyOnceWith('sort', { column: 'name' });
  });

  it('follows row links only when the route fills in, and not through controls', () => {
    const rows = [{ id: 5, name: 'Ann', $identity: '5' }, { name: 'Nobody', $identity: 'x' }];
    const { target, onCommand, onNavigate, button } = render({ grid: { columns, edit }, state: { viewRows: rows } });
    const [first, second] = target.querySelectorAll('tbody tr');
    (first!.querySelector('td') as HTMLElement).click();
    expect(onNavigate).toHaveBeenCalledExactlyOnceWith('/users/5');
    (second!.querySelector('td') as HTMLElement).click();
    (second!.querySelector('td button') as HTMLElement).click();
    expect(onNavigate).toHaveBeenCalledTimes(1);
    (first!.querySelector('td button') as HTMLElement).click();
    expect(onNavigate).toHaveBeenCalledTimes(2);
    button('Edit')!.click();
    expect(onNavigate).toHaveBeenCalledTimes(2);
    expect(onCommand).toHaveBeenCalledExactlyOnceWith('start-edit', { row: rows[0] });
  });

  it('edits a row with inline editors and edit-only inputs, sending drafts', () => {
    const row = { id: 5, name: 'Ann', active: 'JA', $identity: '5', $isEditing: true };
    const { target, onCommand, texts, button } = render({
      grid: { columns, edit },
      state: { viewRows: [row, { id: 6, name: 'Bob', $identity: '6' }], draftRow: { name: 'Anna' }, invalidFields: ['secret'] },
    });
    expect(texts('thead tr:first-child th').at(-1)).toBe('Actions');
    expect(target.querySelector('thead tr:first-child th:last-child')!.className).toContain('w-80');
    const name = target.querySelector('input[aria-label="Name"]') as HTMLInputElement;
    expect(name.value).toBe('Anna');
    expect(target.querySelector('[data-slot="checkbox"]')!.getAttribute('data-state')).toBe('checked');
    const secret = target.querySelector('input[placeholder="Secret"]') as HTMLInputElement;
    expect([secret.id, secret.type, target.querySelector(`label[for="5-secret"]`)?.textContent]).toEqual(['5-secret', 'password', 'Secret']);
    expect(secret.className).toContain('border-[var(--app-danger)]');
    expect(target.querySelectorAll('input[placeholder="Secret"]')).toHaveLength(1);

    name.value = 'Annie';
    name.dispatchEvent(new Event('input', { bubbles: true }));
    (target.querySelector('[data-slot="checkbox"]') as HTMLElement).click();
    button('Save')!.click();
    expect(onCommand.mock.calls).toEqual([
      ['set-draft', { column: 'name', value: 'Annie' }],
      ['set-draft', { column: 'active', value: 'No' }],
      ['save-row', { row }],
    ]);
  });

  it('shows only confirm and abort for a row both edited and awaiting delete', () => {
    const row = { id: 5, name: 'Ann' };
    const { target, onCommand, button } = render({
      grid: { columns, edit: { ...edit, confirmDeleteLabel: 'Really delete' } },
      state: { viewRows: [row], editingRowId: '5', deletingRowId: '5' },
    });
    const actions = [...target.querySelectorAll('[data-no-row-link] button')].map((b) => b.getAttribute('aria-label'));
    expect(actions).toEqual(['Really delete', 'Abort']);
    expect(target.querySelector('[data-no-row-link] input')).toBeNull();
    button('Really delete')!.click();
    expect(onCommand).toHaveBeenCalledExactlyOnceWith('confirm-delete', { row });
  });

  it('gives a create-only grid a narrow actions column without row buttons', () => {
    const { target } = render({ grid: { columns: columns.slice(0, 2), edit: { createAction: 'add' } }, state: { viewRows: [{ id: 1 }] } });
    expect(target.querySelector('thead th:last-child')!.className).toContain('w-32');
    expect(target.querySelectorAll('tbody button')).toHaveLength(1);
  });

  it('keeps the elements of rows that stay on the page and draws new rows into the elements of rows that left', async () => {
    const row = (id: number) => ({ id, name: `n${id}`, $identity: String(id) });
    const state = $state({ viewRows: [row(1), row(2), row(3)] as Record<string, unknown>[] });
    const { target, texts } = render({ grid: { columns }, state });
    const elements = () => [...target.querySelectorAll('tbody tr')];
    const [first, second, third] = elements();
    const rewritten: Node[] = [];
    new MutationObserver((records) => rewritten.push(...records.filter((r) => r.type === 'characterData').map((r) => r.target.parentNode!))).observe(target, { subtree: true, characterData: true });

    state.viewRows = [row(2), row(4), row(3)];
    flushSync();
    expect(texts('tbody td:nth-child(2)')).toEqual(['n2', 'n4', 'n3']);
    expect(elements()).toEqual([second, first, third]);
    await Promise.resolve();
    expect(rewritten.every((cell) => first!.contains(cell))).toBe(true);

    state.viewRows = [row(5), row(6), row(7)];
    flushSync();
    expect(texts('tbody td:nth-child(2)')).toEqual(['n5', 'n6', 'n7']);
    expect(new Set(elements())).toEqual(new Set([first, second, third]));
  });

  it('sends every filter keystroke and shows group rows across the table', () => {
    const { target, onCommand, texts } = render({
      grid: { columns },
      state: { viewRows: [{ $group: true, $groupLabel: '(empty) (2)' }], filters: { name: 'an' } },
    });
    expect(texts('tbody td')).toEqual(['(empty) (2)']);
    const filter = target.querySelector('input[placeholder="Filter Name"]') as HTMLInputElement;
    expect(filter.value).toBe('an');
    filter.value = 'ann';
    filter.dispatchEvent(new Event('input', { bubbles: true }));
    expect(onCommand).toHaveBeenCalledExactlyOnceWith('filter', { column: 'name', value: 'ann' });
  });
});

describe('grid view values', () => {
  const view = gridView({ columns: [{ key: 'id' }, { key: 'name', aliases: ['fullName'] }, { key: 'flag' }] });

  it.each([
    ['a boolean', { flag: false }, 'flag', 'No'],
    ['null', { flag: null }, 'flag', ''],
    ['another letter case', { NAME: 'Ann' }, 'name', 'Ann'],
    ['an alias', { fullName: 'Ann B' }, 'name', 'Ann B'],
  ])('cell text of %s', (_name, row, key, text) => {
    expect(cellText(view, row as Row, view.columns.find((c) => c.key === key)!)).toBe(text);
  });

  it.each([
    ['/users/{{id}}', { id: 5 }, '/users/5'],
    ['/users/{{ id }}/edit', { id: 5 }, '/users/5/edit'],
    ['/users/{{id}}', { name: 'x' }, ''],
    ['/users/{{user.id}}', { id: 5 }, ''],
    ['/users/', {}, '/users/'],
  ])('route %s', (template, row, route) => {
    expect(expandRouteTemplate(view, row, template)).toBe(route);
  });

  it('hands each drawing of a grid its own rows through the one table model', () => {
    const grid = { columns: [{ key: 'id' }, { key: 'name', displayKey: 'label' }] };
    const first = [{ id: 1, label: 'a' }];
    const second = [{ id: 2, label: 'b' }, { id: 3, LABEL: 'c' }];
    const drawn = (rows: Row[]) => buildTableModel(gridView(grid), rows).getRowModel().rows.map((r) => [r.original, r.getValue('name')]);
    expect(drawn(first)).toEqual([[first[0], 'a']]);
    expect(drawn(second)).toEqual([[second[0], 'b'], [second[1], 'c']]);
    expect(drawn(first)).toEqual([[first[0], 'a']]);
  });

  it('reads checkbox values, command values, select choices and identities', () => {
    expect([true, 2, 0, 'JA', 'Yes', 'TRUE', '1', 'no', null].map(truthyValue)).toEqual([true, true, false, true, true, true, true, false, false]);
    expect([undefined, null, 3, [1, 2], 'x'].map(commandValue)).toEqual(['', null, 3, '1,2', 'x']);
    const options = [{ value: 3, label: 'Three' }];
    expect(chosenValue(options, '3')).toBe(3);
    expect(chosenValue(options, '4')).toBe('4');
    expect(chosenFilterValue(options, '__all__')).toBe('');
    expect([{ $identity: 'a' }, { $tempId: 'new-1' }, { id: 1, name: 'n' }, {}].map((row) => rowIdentity(view, row))).toEqual(['a', 'new-1', '1|n|', '||']);
    expect(rowIdentity(gridView({}), { a: 1 })).toBe('{"a":1}');
  });
});
