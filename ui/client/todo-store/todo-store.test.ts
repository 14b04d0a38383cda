import { afterEach, describe, expect, it, vi } from 'vitest';
import { createBrowserTodoStore } from './browser-todo-store';
import { localTodoStoreOpener } from './todo-database';
import { optionalBoolean, requiredId } from './todo-params';

// A fresh database per store, so tests never see each other's rows.
let databases = 0;
function makeStore(configId = { value: 'shop' }) {
  databases += 1;
  const open = localTodoStoreOpener(`todo-test-${databases}`);
  return { store: createBrowserTodoStore({ configId: () => configId.value, open }), configId, open };
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('browser to-do actions', () => {
  it('adds rows with increasing ids and lists them for the active configuration', async () => {
    const { store, open } = makeStore();
    await expect(store.runBrowserTodoAction('addTodo', { text: '  milk \n' })).resolves.toEqual({ lastInsertId: 1, rows: [], rowsAffected: 1 });
    await expect(store.runBrowserTodoAction('addTodo', { text: 'bread', isDone: 'YES' })).resolves.toMatchObject({ lastInsertId: 2 });
    await expect(store.browserResource('todos')).resolves.toEqual([
      { id: 1, isDone: false, text: 'milk' },
      { id: 2, isDone: true, text: 'bread' },
    ]);
    const stored = await (await open())!.todos.get(1);
    expect(stored).toMatchObject({ configId: 'shop', createdAt: stored!.updatedAt });
    expect(stored!.createdAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });

  it('keeps the rows of another configuration invisible and untouchable', async () => {
    const { store, configId } = makeStore({ value: 'a' });
    await store.runBrowserTodoAction('addTodo', { text: 'of a' });
    configId.value = 'b';
    await expect(store.browserResource('todos')).resolves.toEqual([]);
    for (const actionId of ['deleteTodo', 'toggleTodoDone', 'updateTodoText']) {
      await expect(store.runBrowserTodoAction(actionId, { id: 1, text: 'x' })).rejects.toThrow('Todo 1 not found.');
    }
    configId.value = 'a';
    await expect(store.browserResource('todos')).resolves.toEqual([{ id: 1, isDone: false, text: 'of a' }]);
  });

  it('toggles to the given flag, or flips the stored one', async () => {
    const { store } = makeStore();
    await store.runBrowserTodoAction('addTodo', { text: 't' });
    const flag = async () => (await store.browserResource('todos'))![0]!.isDone;
    await store.runBrowserTodoAction('toggleTodoDone', { id: 1 });
    expect(await flag()).toBe(true);
    await store.runBrowserTodoAction('toggleTodoDone', { id: '1' });
    expect(await flag()).toBe(false);
    await store.runBrowserTodoAction('toggleTodoDone', { id: 1, isDone: 'Yes' });
    await store.runBrowserTodoAction('toggleTodoDone', { id: 1, isDone: 'Yes' });
    expect(await flag()).toBe(true);
  });

  it('applies both of two overlapping changes to one row', async () => {
    const { store } = makeStore();
    await store.runBrowserTodoAction('addTodo', { text: 't' });
    await Promise.all([store.runBrowserTodoAction('toggleTodoDone', { id: 1 }), store.runBrowserTodoAction('toggleTodoDone', { id: 1 })]);
    await expect(store.browserResource('todos')).resolves.toEqual([{ id: 1, isDone: false, text: 't' }]);
    await Promise.all([
      store.runBrowserTodoAction('updateTodoText', { id: 1, text: 'renamed' }),
      store.runBrowserTodoAction('toggleTodoDone', { id: 1 }),
    ]);
    await expect(store.browserResource('todos')).resolves.toEqual([{ id: 1, isDone: true, text: 'renamed' }]);
  });

  it('updates text and deletes by a numeric text id', async () => {
    const { store } = makeStore();
    for (let i = 0; i < 7; i += 1) await store.runBrowserTodoAction('addTodo', { text: `t${i + 1}` });
    await expect(store.runBrowserTodoAction('updateTodoText', { id: 2, text: ' two ' })).resolves.toEqual({ lastInsertId: null, rows: [], rowsAffected: 1 });
    await expect(store.runBrowserTodoAction('deleteTodo', { id: ' 7 ' })).resolves.toEqual({ lastInsertId: null, rows: [], rowsAffected: 1 });
    const rows = (await store.browserResource('todos'))!;
    expect(rows.map((row) => row.id)).toEqual([1, 2, 3, 4, 5, 6]);
    expect(rows[1]!.text).toBe('two');
    await expect(store.runBrowserTodoAction('deleteTodo', { id: 7 })).rejects.toThrow('Todo 7 not found.');
  });

  it.each([
    ['the empty text as id', 'deleteTodo', { id: '' }, 'Todo 0 not found.'],
    ['a non-numeric id', 'deleteTodo', { id: 'abc' }, 'Missing id parameter.'],
    ['true as id', 'deleteTodo', { id: true }, 'Missing id parameter.'],
    ['no id', 'toggleTodoDone', {}, 'Missing id parameter.'],
    ['a missing row before a missing text', 'updateTodoText', { id: 5 }, 'Todo 5 not found.'],
    ['a blank text', 'addTodo', { text: ' \t ' }, 'Missing text parameter.'],
    ['a number as text', 'addTodo', { text: 5 }, 'Missing text parameter.'],
  ])('fails for %s', async (_name, actionId, params, message) => {
    const { store } = makeStore();
    await expect(store.runBrowserTodoAction(actionId, params)).rejects.toThrow(message);
    await expect(store.browserResource('todos')).resolves.toEqual([]);
  });

  it('answers null for ids it does not handle, storing nothing', async () => {
    const { store } = makeStore();
    await expect(store.runBrowserTodoAction('log', { text: 'x' })).resolves.toBeNull();
    await expect(store.runBrowserTodoAction('AddTodo', { text: 'x' })).resolves.toBeNull();
    await expect(store.runBrowserTodoAction('toString')).resolves.toBeNull();
    await expect(store.browserResource('todos')).resolves.toEqual([]);
  });
});

describe('browser resources', () => {
  it('answers the clock, the application and null for unknown ids', async () => {
    const { store } = makeStore({ value: '' });
    const [clock] = (await store.browserResource('timehub'))!;
    expect(clock!.time).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    await expect(store.browserResource('app-info')).resolves.toEqual([{ appName: '', companyName: 'Quillaron' }]);
    await expect(store.browserResource('Todos')).resolves.toBeNull();
    await expect(store.browserResource('constructor')).resolves.toBeNull();
  });

  it('without IndexedDB answers no rows and refuses every action before reading it', async () => {
    const { store } = makeStore();
    vi.stubGlobal('indexedDB', undefined);
    await expect(store.browserResource('todos')).resolves.toBeNull();
    await expect(store.browserResource('app-info')).resolves.toEqual([{ appName: 'shop', companyName: 'Quillaron' }]);
    await expect(store.browserResource('timehub')).resolves.toHaveLength(1);
    await expect(store.runBrowserTodoAction('addTodo', {})).rejects.toThrow('Browser local storage is not available.');
    await expect(store.runBrowserTodoAction('deleteTodo', { id: 'abc' })).rejects.toThrow('Browser local storage is not available.');
  });
});

describe('parameter readers', () => {
  it.each([
    [7, 7],
    [' 7 ', 7],
    ['', 0],
    ['1.5e1', 15],
    ['0x10', 16],
    ['0b11', 3],
  ])('reads the id %j as %j', (id, expected) => {
    expect(requiredId({ id })).toBe(expected);
  });

  it.each([['abc'], [true], [null], [[]], [Number.POSITIVE_INFINITY], ['Infinityx']])('refuses the id %j', (id) => {
    expect(() => requiredId({ id })).toThrow('Missing id parameter.');
  });

  it.each([
    [true, true],
    [0, false],
    [0.5, true],
    [-1, true],
    ['TRUE', true],
    ['Yes', true],
    ['1', true],
    ['on', false],
    [' true', false],
    [null, undefined],
    [undefined, undefined],
    [{}, undefined],
  ])('reads the flag %j as %j', (isDone, expected) => {
    expect(optionalBoolean({ isDone }, 'isDone')).toBe(expected);
  });
});
