import { describe, expect, it } from 'vitest';
import { ScreenReferenceValidationError, validateScreenReferences, type ScreenReferenceOptions } from './screen-references';

const config = {
  actions: [{ id: 'save', kind: 'runtime' }, { id: 'remove', kind: 'runtime' }],
  data: { resources: [{ id: 'orders' }, { id: 'customers' }] },
};

function run(screen: unknown, options?: ScreenReferenceOptions): ScreenReferenceValidationError | undefined {
  try {
    validateScreenReferences(config, screen, options);
  } catch (error) {
    expect(error).toBeInstanceOf(ScreenReferenceValidationError);
    return error as ScreenReferenceValidationError;
  }
  return undefined;
}

const runAction = (actionId: unknown) => ({ kind: 'run-action', actionId });
const loadRecord = (source: unknown) => ({ kind: 'load-record', source });
const onClick = (...actions: unknown[]) => ({ events: { click: { actions } } });

describe('validateScreenReferences', () => {
  it.each([
    [
      'an unknown client event on the root',
      { id: 's', layout: { type: 'div', events: { hover: {} } } },
      { referenceKind: 'event', reference: 'hover', path: 'layout.events', callTree: ['s'],
        message: 'Screen "s" references unknown client event "hover" at layout.events.' },
    ],
    [
      'a system action',
      { id: 's', layout: { type: 'div', children: [{ type: 'button', ...onClick(runAction('sys:startup')) }] } },
      { referenceKind: 'action', reference: 'sys:startup', path: 'layout.children[0].events.click.actions[0].actionId',
        callTree: ['s', 'sys:startup'],
        message: 'Screen "s" references system action "sys:startup" at layout.children[0].events.click.actions[0].actionId.' },
    ],
    [
      'an unknown action in the node\'s own actions',
      { id: 's', layout: { type: 'div', actions: [{ kind: 'set-state' }, runAction('nope')] } },
      { referenceKind: 'action', reference: 'nope', path: 'layout.actions[1].actionId', callTree: ['s', 'nope'],
        message: 'Screen "s" references unknown action "nope" at layout.actions[1].actionId.' },
    ],
    [
      'an empty action id, on a screen without id',
      { layout: { type: 'div', child: { type: 'div', ...onClick(runAction('')) } } },
      { referenceKind: 'action', reference: undefined, path: 'layout.child.events.click.actions[0].actionId', callTree: ['unknown'],
        message: 'Screen "unknown" has an invalid action reference at layout.child.events.click.actions[0].actionId.' },
    ],
    [
      'a missing resource under items',
      { id: 's', layout: { type: 'Carousel.Content', items: [{}, { type: 'div', ...onClick(loadRecord('ghosts')) }] } },
      { referenceKind: 'resource', reference: 'ghosts', path: 'layout.items[1].events.click.actions[0].source',
        callTree: ['s', 'ghosts'], message: 'Screen "s" is missing resource "ghosts" at layout.items[1].events.click.actions[0].source.' },
    ],
    [
      'a numeric resource',
      { id: 's', layout: { type: 'div', actions: [loadRecord(5)] } },
      { referenceKind: 'resource', reference: undefined, path: 'layout.actions[0].source', callTree: ['s'],
        message: 'Screen "s" has an invalid resource reference at layout.actions[0].source.' },
    ],
    [
      'a DataTable delete action',
      { id: 's', layout: { type: 'div', children: [{ type: 'DataTable', data: { source: 'orders' }, edit: { updateAction: 'save', deleteAction: 'drop' } }] } },
      { referenceKind: 'action', reference: 'drop', path: 'layout.children[0].edit.deleteAction', callTree: ['s', 'drop'],
        message: 'Screen "s" references unknown action "drop" at layout.children[0].edit.deleteAction.' },
    ],
    [
      'a grid column options source in a data-grid step',
      { id: 's', layout: { type: 'div', actions: [{ kind: 'data-grid', grid: { data: { source: 'orders' }, columns: [{}, { editor: { optionsSource: { source: 'tags' } } }] } }] } },
      { referenceKind: 'resource', reference: 'tags', path: 'layout.actions[0].grid.columns[1].editor.optionsSource.source',
        callTree: ['s', 'tags'], message: 'Screen "s" is missing resource "tags" at layout.actions[0].grid.columns[1].editor.optionsSource.source.' },
    ],
    [
      'an effect after a clean layout',
      { id: 's', layout: { type: 'div' }, effects: [{ kind: 'interval', actions: [runAction('save')] }, { actions: [runAction('x')] }] },
      { referenceKind: 'action', reference: 'x', path: 'effects[1].actions[0].actionId', callTree: ['s', 'x'],
        message: 'Screen "s" references unknown action "x" at effects[1].actions[0].actionId.' },
    ],
    [
      'a watcher',
      { id: 's', watch: [{ actions: [loadRecord('')] }] },
      { referenceKind: 'resource', reference: undefined, path: 'watch[0].actions[0].source', callTree: ['s'],
        message: 'Screen "s" has an invalid resource reference at watch[0].actions[0].source.' },
    ],
  ])('%s', (_name, screen, expected) => {
    const error = run(screen);
    expect(error).toBeDefined();
    expect({
      referenceKind: error?.referenceKind,
      reference: error?.reference,
      path: error?.path,
      callTree: error?.callTree,
      message: error?.message,
    }).toEqual(expected);
    expect(error?.name).toBe('ScreenReferenceValidationError');
  });

  it('reports the first bad reference in walk order', () => {
    const screen = {
      id: 's',
      layout: {
        type: 'div',
        actions: [runAction('first')],
        events: { bogus: {} },
        children: [{ type: 'div', ...onClick(runAction('third')) }],
      },
      effects: [{ actions: [runAction('fourth')] }],
    };
    expect(run(screen)?.reference).toBe('first');
    screen.layout.actions = [];
    expect(run(screen)?.reference).toBe('bogus');
    // Events are checked one by one: a handler's actions come before the next name.
    expect(run({ id: 's', layout: { events: { click: { actions: [runAction('x')] }, bogus: {} } } })?.reference).toBe('x');
  });

  it('accepts known references, client actions, every client event and templates', () => {
    const events = Object.fromEntries(
      ['click', 'input', 'change', 'submit', 'valueChange', 'checkedChange', 'dirtyChange', 'selectionChange', 'save'].map((name) => [name, { actions: [] }]),
    );
    const screen = {
      id: 's',
      layout: {
        type: 'div',
        events,
        children: [
          { ...onClick(runAction('screen:reset_cache'), runAction('save'), loadRecord('orders'), loadRecord('${params.source}')) },
          { type: 'DataTable', data: { source: { ref: 'missing.path' } }, edit: { deleteAction: 'remove' } },
          'text node',
          { actions: 'not a list', events: { click: 'not a record' } },
        ],
      },
      effects: ['not a record', { actions: [null, { kind: 'navigate' }] }],
    };
    expect(run(screen)).toBeUndefined();
  });

  it('follows include params and fallbacks, and keeps the given call tree', () => {
    const screen = (source: unknown) => ({ id: 'sub', layout: { type: 'div', actions: [loadRecord(source)] } });
    const callTree = ['home', 'sub'];
    const params = { table: { name: 'orders', other: 'ghosts' }, list: ['orders'] };
    expect(run(screen({ ref: 'table.name' }), { params, callTree })).toBeUndefined();
    expect(run(screen({ ref: 'table.other' }), { params, callTree })?.callTree).toEqual(['home', 'sub', 'ghosts']);
    // Not found in the params: the fallback is tested instead.
    expect(run(screen({ ref: 'table.none', fallback: 'customers' }), { params })).toBeUndefined();
    expect(run(screen({ ref: 'list.0', fallback: 'ghosts' }), { params })?.reference).toBe('ghosts');
    expect(run(screen({ ref: 'table..name', fallback: null }), { params })?.message).toBe(
      'Screen "sub" has an invalid resource reference at layout.actions[0].source.',
    );
    expect(run(screen({ ref: 'table.name', fallback: 'ghosts' }))?.reference).toBe('ghosts');
    // Without params and without fallback the reference cannot be known yet.
    expect(run(screen({ ref: 'table.name' }))).toBeUndefined();
    expect(run(screen({ fallback: 'ghosts' }))).toBeUndefined();
  });
});
