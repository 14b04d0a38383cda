import { describe, expect, it, vi } from 'vitest';
import { domEventRecord, runEventHandler, toEventRecord, type HandlerEnvironment } from './node-events';
import { resolveNodeValue } from './node-values';
import { parsePreviewSource, slotTarget } from './inclusion';
import { addedComponentProps } from './component-props';
import type { ShellContext } from './contexts';

describe('event records', () => {
  it.each([
    ['a text', 'abc', { value: 'abc', checked: true }],
    ['false', false, { value: false, checked: false }],
    ['a value record', { value: 'x', extra: undefined }, { value: 'x', checked: true, extra: null }],
    ['a markdown record', { markdown: '# T', dirty: false }, { value: '# T', checked: false, markdown: '# T', dirty: false }],
    ['a record with its own checked', { checked: true, value: 0 }, { value: 0, checked: true }],
    ['a record of neither', { a: [1, undefined] }, { value: { a: [1, null] }, checked: true, a: [1, null] }],
  ])('%s', (_label, value, expected) => {
    expect(toEventRecord(value)).toEqual(expected);
  });

  it('a DOM event gives the form control values, else an empty record', () => {
    const input = document.createElement('input');
    input.value = 'typed';
    const event = new Event('input');
    Object.defineProperty(event, 'target', { value: input });
    expect(domEventRecord(event)).toEqual({ value: 'typed', checked: false });
    const click = new Event('click');
    Object.defineProperty(click, 'target', { value: document.createElement('button') });
    expect(domEventRecord(click)).toEqual({});
  });
});

describe('runEventHandler', () => {
  function environment(shell?: Partial<ShellContext>) {
    const calls: string[] = [];
    const env: HandlerEnvironment = {
      context: () => ({ to: '/orders', item: { id: 'n', label: 'N' } }),
      resolve: resolveNodeValue,
      runActions: (actions, event) => calls.push(`actions ${actions.length} ${JSON.stringify(event)}`),
      navigate: (route) => calls.push(`navigate ${route}`),
      shell: shell as ShellContext | undefined,
      reload: () => calls.push('reload'),
    };
    return { env, calls };
  }

  it('prevents, then runs actions, shell, browser and navigation in that order', () => {
    const shellCalls: string[] = [];
    const { env, calls } = environment({
      toggleMobileNav: () => void shellCalls.push('toggle'),
      navigate: (path: string) => void shellCalls.push(`shell ${path}`),
      activateNavigationItem: (item) => void shellCalls.push(`item ${item.id}`),
    });
    const event = new Event('submit', { cancelable: true });
    runEventHandler(
      { preventDefault: true, actions: [{ kind: 'set-state' }], shell: { command: 'toggleMobileNav' }, browser: { command: 'reload' }, navigate: '${to}' },
      {},
      env,
      event,
    );
    expect(event.defaultPrevented).toBe(true);
    expect(calls).toEqual(['actions 1 {}', 'reload', 'navigate /orders']);
    expect(shellCalls).toEqual(['toggle']);
    runEventHandler({ shell: { command: 'activateNavigationItem', item: { ref: 'item' } } }, {}, env);
    runEventHandler({ shell: { command: 'navigate', route: '/x' } }, {}, env);
    expect(shellCalls).toEqual(['toggle', 'item n', 'shell /x']);
  });

  it('does nothing for a missing handler, empty actions, unknown commands or shell commands without a shell', () => {
    const { env, calls } = environment();
    const log = vi.spyOn(console, 'log').mockImplementation(() => {});
    runEventHandler(undefined, {}, env);
    runEventHandler({ actions: [], shell: { command: 'toggleMobileNav' }, browser: { command: 'explode' } }, {}, env);
    runEventHandler({ browser: { command: 'log' } }, {}, env);
    expect(calls).toEqual([]);
    expect(log).toHaveBeenCalledWith('ORVEX browser log event');
    log.mockRestore();
  });
});

describe('inclusion values', () => {
  it.each([
    ['blank text', '  ', { state: 'empty', message: 'No screen content selected.' }],
    ['broken JSON', '{', { state: 'error' }],
    ['a single node', '{"type":"div","child":"hi"}', { state: 'ready', screen: { layout: { type: 'div', child: 'hi' } } }],
    ['a screen', { layout: { type: 'p' } }, { state: 'ready', screen: { layout: { type: 'p' } } }],
    ['a list', '[1]', { state: 'error', message: 'Screen preview cannot be rendered: expected a screen JSON object with a layout node.' }],
  ])('ScreenPreview of %s', (_label, source, expected) => {
    expect(parsePreviewSource({ source }, {})).toMatchObject(expected);
  });

  it('a parse error carries the parser message', () => {
    const preview = parsePreviewSource({ source: '{', errorText: 'Bad' }, {});
    expect(preview.state === 'error' && preview.message.startsWith('Bad: ')).toBe(true);
  });

  it('a slot takes its assignment over its own props, and keys the load by id and params', () => {
    const context = { __slots: { main: { screenId: 'b', params: { x: 2 }, showTitle: false } } };
    const target = slotTarget({ name: 'main', screenId: 'a', params: { x: 1, y: 1 }, showTitle: true }, context, { p: 0 });
    expect(target).toEqual({ screenId: 'b', params: { p: 0, x: 2, y: 1 }, showTitle: false, loadKey: 'b:{"p":0,"x":2,"y":1}' });
    expect(slotTarget({ name: 'other', screenId: 'a' }, context, {}).screenId).toBe('a');
  });
});

describe('the form state a form part receives', () => {
  const env = {} as HandlerEnvironment;
  const formState = { id: 'enclosing form' };
  const part = (component: string) => ({ kind: 'component' as const, component, children: [] });

  it.each([
    ['a form part inside a form element', 'Form.Field', {}, { __form: formState }, formState],
    ['an element field and a fieldset as well', 'Form.Fieldset', {}, { __form: formState }, formState],
    ['a form part with a form of its own', 'Form.ElementField', { form: 'own' }, { __form: formState }, undefined],
    ['a form part outside any form element', 'Form.Field', {}, {}, undefined],
    ['a component that is no form part', 'Input', {}, { __form: formState }, undefined],
  ])('%s', (_label, component, props, params, expected) => {
    const added = addedComponentProps(part(component), () => props, params, env, () => ({}) as never, undefined);
    expect(added.form).toBe(expected);
  });
});
