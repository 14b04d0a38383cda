import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushSync, mount, unmount } from 'svelte';
import { parseAppConfig } from '../../screen/layout/parse-app-config';
import { pageStateContextKey } from '../../client/page/page-context';
import { createPageState, type PageState } from '../../client/page/page-state';
import { appConfigContextKey } from '../../screen/render/contexts';
import TodoApp from './TodoApp.svelte';
import { actionIdOf, formatClock, itemKeys, nextLocalId, normalizeTodoRows, syncEditTexts } from './todo-rows';

describe('to-do rows', () => {
  it('normalises the spellings of ids, texts and flags', () => {
    expect(normalizeTodoRows([{ Id: 1, Text: 'x', is_done: 1 }, { id: null, text: 3, IsDone: 'YES' }, { id: {}, isDone: 'no' }, 7])).toEqual([
      { id: 1, text: 'x', isDone: true },
      { id: 2, text: '', isDone: true },
      { id: '3', text: '', isDone: false },
      { id: 4, text: '', isDone: false },
    ]);
  });

  it.each([
    [5, 5],
    ['12', 12],
    [' 1e3 ', 1000],
    ['abc', 'abc'],
    ['', ''],
  ])('sends the id %j as %j', (id, sent) => {
    expect(actionIdOf(id)).toBe(sent);
  });

  it('appends after the largest numeric id and keys duplicate ids apart', () => {
    const items = normalizeTodoRows([{ id: 4 }, { id: 'x' }, { id: 4 }]);
    expect(nextLocalId(items)).toBe(5);
    expect(nextLocalId(normalizeTodoRows([{ id: 'a' }]))).toBe(2);
    expect(nextLocalId([])).toBe(1);
    expect(new Set(itemKeys(items)).size).toBe(3);
  });

  it('keeps unsaved typing across a reload but shows a loaded text over an untouched one', () => {
    const before = normalizeTodoRows([{ id: 1, text: 'preview' }, { id: 2, text: 'b' }]);
    const after = normalizeTodoRows([{ id: 1, text: 'Milk' }, { id: 2, text: 'b2' }]);
    expect(syncEditTexts(after, { 1: 'preview', 2: 'typing' }, before)).toEqual({ 1: 'Milk', 2: 'typing' });
  });

  it('shows a date as a time of day and anything else unchanged', () => {
    expect(formatClock('soon')).toBe('soon');
    expect(formatClock('2026-05-12T10:25:32Z')).toMatch(/^\d\d:\d\d:\d\d$/);
  });
});

describe('TodoApp', () => {
  let target: HTMLElement;
  let component: ReturnType<typeof mount> | undefined;
  const settle = async () => {
    for (let i = 0; i < 20; i++) await new Promise((done) => setTimeout(done, 0));
    flushSync();
  };
  let page: PageState;
  const show = (props: Record<string, unknown> = {}, context: Map<unknown, unknown> = new Map()) => {
    component = mount(TodoApp, { target, props, context: new Map([[pageStateContextKey, page], ...context]) });
  };
  const texts = () => [...target.querySelectorAll<HTMLInputElement>('input:not([type]), input[type=text]')].slice(1).map((input) => input.value);
  const button = (label: string) => [...target.querySelectorAll('button')].find((b) => b.textContent === label)!;

  beforeEach(() => {
    page = createPageState();
    target = document.createElement('div');
    document.body.append(target);
  });
  afterEach(() => {
    if (component) unmount(component);
    target.remove();
    vi.useRealTimers();
  });

  it('shows the preview without a configuration, with a clock that moves', async () => {
    vi.useFakeTimers({ now: new Date('2026-01-02T08:00:00Z'), toFake: ['Date', 'setInterval', 'clearInterval'] });
    show();
    await settle();
    expect(target.querySelector('h2')?.textContent).toBe('Meine Firma');
    expect(target.textContent).toContain('Demo-App');
    expect(texts()).toHaveLength(5);
    const clock = () => target.querySelector('p.mt-7')?.textContent;
    const before = clock();
    vi.advanceTimersByTime(2000);
    flushSync();
    expect(clock()).not.toBe(before);
  });

  it('shows the empty text for an empty list and keeps the add button off for spaces', async () => {
    show({ previewTodos: [] });
    await settle();
    const input = target.querySelector('input')!;
    input.value = '   ';
    input.dispatchEvent(new Event('input', { bubbles: true }));
    flushSync();
    expect(target.textContent).toContain('Noch keine Eintraege vorhanden.');
    expect(button('Hinzufuegen').disabled).toBe(true);
  });

  it('refuses a cleared text on blur and restores the old one', async () => {
    show();
    await settle();
    const first = target.querySelectorAll<HTMLInputElement>('input:not([type])')[1]!;
    first.value = '  ';
    first.dispatchEvent(new Event('input', { bubbles: true }));
    first.dispatchEvent(new Event('blur'));
    await settle();
    expect(target.querySelector('[role=alert]')?.textContent).toBe('Text darf nicht leer sein.');
    expect(first.value).toBe(texts()[0]);
    expect(first.value).not.toBe('');
  });

  it('adds, ticks and deletes through the browser store of a configuration', async () => {
    const config = parseAppConfig({
      app: { name: 'T' },
      routes: [{ path: '/', screenId: 'home' }],
      screens: ['home.screen.json', 'config-error.screen.json', 'resource-error.screen.json'],
      actions: ['addTodo', 'updateTodoText', 'toggleTodoDone', 'deleteTodo'].map((id) => ({ id, kind: 'runtime' })),
      data: { resources: [{ id: 'todos', provider: 'runtime' }] },
    });
    show({}, new Map([[appConfigContextKey, () => config]]));
    const until = (check: () => void) => vi.waitFor(() => (flushSync(), check()), { timeout: 5000 });
    await until(() => expect(texts()).toEqual([]));
    const input = target.querySelector('input')!;
    input.value = 'Milk';
    input.dispatchEvent(new Event('input', { bubbles: true }));
    input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
    await until(() => expect(texts()).toEqual(['Milk']));
    target.querySelector<HTMLInputElement>('input[type=checkbox]')!.click();
    await until(() => expect(target.querySelectorAll('input:not([type])')[1]!.className).toContain('line-through'));
    button('Loeschen').click();
    await until(() => expect(target.textContent).toContain('Noch keine Eintraege vorhanden.'));
  });
});
