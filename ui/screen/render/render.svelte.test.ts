import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { flushSync, mount, tick, unmount } from 'svelte';
import { pageEvents } from '../../client/base/page-names';
import type { ResourceLoadError } from '../../client/errors/resource-load-error';
import { createRuntimeState } from '../runtime';
import type { ScreenDocument } from './screen-document';
import { testConfig } from './testing/fixtures';
import LayoutRenderer from './LayoutRenderer.svelte';
import ScreenHost from './testing/ScreenHost.svelte';
import { createPageState } from '../../client/page/page-state';
import { pageContexts } from '../../shell/page-contexts';
import { loadCodeForKeys } from '../../shell/registry';
import { isFormStateLoaded } from './node-form';
// Families drawn here that the page loads on first use: imported with the
// file, as they are slow to transform on a busy machine, and made ready below.
import '../../pack/dialog';
import '../../pack/form';
import '../../widgets/wrappers/FormLabel.svelte';


// The page the screens are drawn in, for the whole file.
const page = createPageState();
let mounted: ReturnType<typeof mount> | null = null;
const listeners: [string, EventListener][] = [];

afterEach(() => {
  if (mounted) unmount(mounted);
  mounted = null;
  document.body.innerHTML = '';
  for (const [name, listener] of listeners.splice(0)) window.removeEventListener(name, listener);
  vi.restoreAllMocks();
});

function render(screen: ScreenDocument, extra: Record<string, unknown> = {}): HTMLElement {
  const target = document.createElement('div');
  document.body.appendChild(target);
  mounted = mount(ScreenHost, { target, props: { config: testConfig(), screen, ...extra }, context: pageContexts(page) });
  flushSync();
  return target;
}

function recordWindow<T>(name: string): T[] {
  const seen: T[] = [];
  const listener = (event: Event) => void seen.push((event as CustomEvent<T>).detail);
  window.addEventListener(name, listener);
  listeners.push([name, listener]);
  return seen;
}

/** Waits for `done`, long enough for a widget loaded on first use on a busy machine. */
async function until(done: () => boolean): Promise<void> {
  for (const deadline = Date.now() + 15_000; !done() && Date.now() < deadline; ) {
    await new Promise((resolve) => setTimeout(resolve, 25));
    flushSync();
  }
  expect(done()).toBe(true);
}

beforeAll(() => loadCodeForKeys(['Form.Field', 'Form.Label', 'Dialog.Root']));

async function settle(): Promise<void> {
  for (let i = 0; i < 5; i++) {
    await tick();
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
  flushSync();
}

describe('RenderNode', () => {
  it('shows a node whose when is false, hides one whose expression is false, escapes props but not text, joins classes', () => {
    const el = render({
      id: 's',
      state: { flag: false, name: 'Ada' },
      layout: {
        type: 'div',
        children: [
          { type: 'p', id: 'shown', when: false, child: 'a' },
          { type: 'p', id: 'hidden', when: '${flag}', child: 'b' },
          { type: 'p', id: 'price', title: '$$5', class: ['a', '', ['b']], child: '$$5 {{name}}' },
        ],
      },
    });
    expect(el.querySelector('#shown')).not.toBeNull();
    expect(el.querySelector('#hidden')).toBeNull();
    const price = el.querySelector('#price')!;
    expect(price.getAttribute('title')).toBe('$5');
    expect(price.getAttribute('class')).toBe('a b');
    expect(price.textContent).toBe('$$5 Ada');
  });

  it('repeats over records with placeholders, and over plain text not at all', () => {
    const el = render({
      id: 's',
      state: { rows: [{ name: 'a' }, { name: 'b' }, { name: 'c' }] },
      layout: {
        type: 'div',
        children: [
          { type: 'span', class: 'row', forEach: { items: '${rows}', key: '{{item.name}}' }, child: '{{index}}:{{item.name}}' },
          { type: 'span', class: 'none', forEach: { items: 'rows' }, child: 'x' },
        ],
      },
    });
    expect([...el.querySelectorAll('.row')].map((row) => row.textContent)).toEqual(['0:a', '1:b', '2:c']);
    expect(el.querySelectorAll('.none')).toHaveLength(0);
  });

  it('data never becomes script: handler attributes and markup properties are dropped, script URLs refused, text stays text', () => {
    const el = render({
      id: 's',
      state: { evil: '<img src=x onerror="window.__pwned=1">' },
      layout: {
        type: 'element',
        element: 'div',
        props: { id: 'box', onclick: 'window.__pwned=1', innerHTML: '<b>x</b>', 'data-ok': '1' },
        children: [
          { type: 'a', id: 'link', href: ' JavaScript:window.__pwned=1', child: '{{evil}}' },
        ],
      },
    });
    const box = el.querySelector('#box')!;
    expect(box.getAttribute('onclick')).toBeNull();
    expect(box.getAttribute('data-ok')).toBe('1');
    expect(box.querySelector('b')).toBeNull();
    const link = el.querySelector<HTMLAnchorElement>('#link')!;
    expect(link.getAttribute('href')).toBeNull();
    expect(link.textContent).toBe('<img src=x onerror="window.__pwned=1">');
    expect(link.querySelector('img')).toBeNull();
    (box as HTMLElement).click();
    expect((window as unknown as { __pwned?: number }).__pwned).toBeUndefined();
  });

  it('a prop that cannot be parsed blanks that node only, with a console error', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const el = render({ id: 's', layout: { type: 'div', children: [{ type: 'p', id: 'bad', title: '$=' }, { type: 'p', id: 'good', child: 'ok' }] } });
    expect(el.querySelector('#bad')).toBeNull();
    expect(el.querySelector('#good')!.textContent).toBe('ok');
    expect(error).toHaveBeenCalled();
  });

  it('an input echoes into state, a button click hands an empty event, and the theme follows global', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {});
    const el = render({
      id: 's',
      global: { text: '', darkMode: true, language: ' DE ' },
      layout: {
        type: 'div',
        children: [
          { type: 'Input', id: 'in', events: { input: { actions: [{ kind: 'set-state', key: 'global.text', logic: '${event.value}' }] } } },
          { type: 'p', id: 'echo', child: '{{global.text}}' },
          { type: 'Button', events: { click: { actions: [{ kind: 'set-state', key: 'clicked', logic: { var: 'event' } }] } }, child: 'Go' },
          { type: 'p', id: 'clicked', child: '{{clicked}}|{{clicked.value}}' },
        ],
      },
    });
    const input = el.querySelector<HTMLInputElement>('#in')!;
    input.value = 'typed';
    input.dispatchEvent(new Event('input', { bubbles: true }));
    await settle();
    expect(el.querySelector('#echo')!.textContent).toBe('typed');
    el.querySelector('button')!.click();
    await settle();
    expect(el.querySelector('#clicked')!.textContent).toBe('[object Object]|');
    expect(document.documentElement.classList.contains('dark')).toBe(true);
    expect(document.documentElement.style.colorScheme).toBe('dark');
    expect(document.documentElement.lang).toBe('de');
  });
});

describe('a form element', () => {
  it('drawn before the form library has loaded, is drawn once it has, with its form state handed to the form parts', async () => {
    // The form parts' own code is loaded before (see beforeAll); the form
    // element's state still waits for the library itself.
    expect(isFormStateLoaded()).toBe(false);
    const target = render({
      id: 'signup',
      layout: {
        type: 'form',
        id: 'signup-form',
        children: [{ type: 'Form.Field', name: 'email', children: [{ type: 'Form.Label', child: 'Email' }, { type: 'Form.Control', children: [{ type: 'Input', name: 'email' }] }] }],
      },
    });
    await until(() => target.querySelector('form label')?.textContent?.trim() === 'Email');
    expect(target.querySelectorAll('form')).toHaveLength(1);
    expect(target.querySelector('form input[name="email"]')).not.toBeNull();
  }, 60_000);
});

describe('screens', () => {
  const child: ScreenDocument = { id: 'child', title: 'Child', layout: { type: 'p', class: 'count', child: '{{global.count}}' } };

  it('global wins over state, in the screen and in an included one; the title shows only when asked', () => {
    const el = render(
      {
        id: 'A',
        global: { count: 1 },
        state: { count: 99 },
        layout: {
          type: 'div',
          children: [
            { type: 'p', class: 'count', child: '{{count}}' },
            { type: 'screen', screenId: 'child', showTitle: true },
            { type: 'screen', screenId: 'child', wrap: false },
          ],
        },
      },
      { cached: { child } },
    );
    expect([...el.querySelectorAll('.count')].map((p) => p.textContent)).toEqual(['1', '1', '1']);
    expect([...el.querySelectorAll('h2')].map((h) => h.textContent)).toEqual(['Child']);
    expect(el.querySelectorAll('.flex.h-full.w-full.flex-col')).toHaveLength(1);
  });

  it('an unknown id shows its load error and raises a screen error naming it; a missing cached screen counts once', async () => {
    const errors = recordWindow<ResourceLoadError>(pageEvents.resourceLoadError);
    const el = render({ id: 'A', layout: { type: 'screen', screenId: 'nope' } });
    expect(el.textContent).toBe('Loading screen "nope"...');
    await settle();
    expect(el.textContent).toBe('Screen "nope" was not found.');
    expect(errors.map((error) => [error.kind, error.resource])).toEqual([['screen', 'nope']]);
  });

  it('a screen node whose id is still empty draws nothing and raises nothing', async () => {
    const errors = recordWindow<ResourceLoadError>(pageEvents.resourceLoadError);
    const el = render({ id: 'A', layout: { type: 'div', children: [{ type: 'screen', screenId: '${activeId}' }] } });
    await settle();
    expect(el.textContent).toBe('');
    expect(errors).toEqual([]);
  });

  it('a screen including itself shows the recursion text', () => {
    const screen: ScreenDocument = { id: 'A', layout: { type: 'screen', screenId: 'A' } };
    const el = render(screen, { cached: { A: screen } });
    expect(el.textContent).toBe('Recursive screen include "A".');
  });

  it('without a screen-renderer context a screen node says so', () => {
    const target = document.createElement('div');
    document.body.appendChild(target);
    mounted = mount(LayoutRenderer, { target, props: { config: testConfig(), node: { type: 'screen', screenId: 'x' } }, context: pageContexts(page) });
    flushSync();
    expect(target.textContent).toBe('Screen renderer context is not available.');
  });

  it('inputOutput on a global key follows both ways; an output binding pushes the child default', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'log').mockImplementation(() => {});
    const picker: ScreenDocument = {
      id: 'picker',
      state: { choice: 'first' },
      layout: {
        type: 'div',
        children: [
          { type: 'p', class: 'child-sel', child: '{{value}}' },
          { type: 'element', element: 'button', class: 'child-bump', events: { click: { actions: [{ kind: 'set-state', key: 'value', logic: 'child' }] } }, child: 'c' },
        ],
      },
    };
    const el = render(
      {
        id: 'A',
        global: { sel: 'start' },
        layout: {
          type: 'div',
          children: [
            { type: 'p', class: 'parent-sel', child: '{{global.sel}}|{{picked}}' },
            { type: 'element', element: 'button', class: 'parent-bump', events: { click: { actions: [{ kind: 'set-state', key: 'global.sel', logic: 'parent' }] } }, child: 'p' },
            {
              type: 'screen',
              screenId: 'picker',
              bindings: { value: { mode: 'inputOutput', state: 'global.sel' }, choice: { mode: 'output', state: 'picked' }, bad: { mode: 'output' } },
            },
          ],
        },
      },
      { cached: { picker } },
    );
    await settle();
    expect(el.querySelector('.parent-sel')!.textContent).toBe('start|first');
    expect(el.querySelector('.child-sel')!.textContent).toBe('start');
    el.querySelector<HTMLButtonElement>('.child-bump')!.click();
    await settle();
    expect(el.querySelector('.parent-sel')!.textContent).toBe('child|first');
    el.querySelector<HTMLButtonElement>('.parent-bump')!.click();
    await settle();
    expect(el.querySelector('.child-sel')!.textContent).toBe('parent');
    expect(error.mock.calls.filter(([message]) => message === 'Screen binding "bad" needs a "state" target for output.')).toHaveLength(1);
  });

  it('set-slot with new params reloads the slot screen over the shared store', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {});
    const detail: ScreenDocument = { id: 'detail', layout: { type: 'p', class: 'detail', child: 'id={{id}}' } };
    const setSlot = (id: number) => ({ click: { actions: [{ kind: 'set-slot', slot: 'main', screenId: 'detail', params: { id } }] } });
    const el = render(
      {
        id: 'A',
        layout: {
          type: 'div',
          children: [
            { type: 'element', element: 'button', class: 'one', events: setSlot(1), child: '1' },
            { type: 'element', element: 'button', class: 'two', events: setSlot(2), child: '2' },
            { type: 'Slot', name: 'main', emptyText: 'Nothing yet' },
          ],
        },
      },
      { screens: { detail } },
    );
    expect(el.querySelector('[data-slot="main"]')!.textContent).toBe('Nothing yet');
    el.querySelector<HTMLButtonElement>('.one')!.click();
    await settle();
    expect(el.querySelector('.detail')!.textContent).toBe('id=1');
    el.querySelector<HTMLButtonElement>('.two')!.click();
    await settle();
    expect(el.querySelector('.detail')!.textContent).toBe('id=2');
  });

  it.each([
    ['  ', 'No screen content selected.'],
    ['{', 'Screen preview cannot be rendered: '],
    ['{"type":"div","child":"hi"}', 'hi'],
  ])('ScreenPreview of %j', (source, text) => {
    const el = render({ id: 'A', state: { source }, layout: { type: 'ScreenPreview', source: '${source}' } });
    expect(el.textContent!.startsWith(text)).toBe(true);
  });

  it('an unsupported node type renders nothing, raises a layout error for the screen, and times the start only', () => {
    const errors = recordWindow<ResourceLoadError>(pageEvents.resourceLoadError);
    const debug = recordWindow<{ actionId: string; phase: string; params: Record<string, unknown> }>(pageEvents.debugLog);
    const el = render({ id: 'broken', layout: { type: 'div', children: [{ type: 'marquee' }] } });
    expect(el.textContent).toBe('');
    expect(errors.map((error) => [error.kind, error.resource])).toEqual([['layout', 'broken']]);
    const layout = debug.filter((event) => event.actionId === 'screen:layout').map((event) => event.phase);
    expect(layout).toEqual(['transform-start']);
  });

  it('a layout given a store writes into it; a shared store sees the slot screen write', () => {
    const store = createRuntimeState({ name: 'given' });
    const el = render({ id: 'A', layout: { type: 'p', child: '{{name}}' } }, { runtimeState: store });
    expect(el.textContent).toBe('given');
    store.set({ name: 'changed' });
    flushSync();
    expect(el.textContent).toBe('changed');
  });
});

describe('drawn subtrees, copied for each draw', () => {
  it('keep SVG names, fixed properties, conditions, nested repeats and per-item listeners apart for every copy', async () => {
    const store = createRuntimeState({ rows: [{ n: 1, on: true }, { n: 2, on: false }], show: true, picked: null });
    const el = render(
      {
        id: 's',
        layout: {
          type: 'div',
          children: [
            {
              type: 'element',
              element: 'svg',
              props: { id: 'chart' },
              children: [{ type: 'element', element: 'path', props: { d: 'M{{item.n}}' }, forEach: { items: '${rows}' } }],
            },
            {
              type: 'div',
              class: 'row',
              forEach: { items: '${rows}' },
              children: [
                { type: 'element', element: 'input', props: { value: 'v{{item.n}}', disabled: true } },
                { type: 'element', element: 'input', props: { value: 'fixed' } },
                { type: 'span', class: 'on', when: '${item.on}', child: 'on {{item.n}}' },
                { type: 'span', class: 'via', child: '{{params.item.n}}/{{$index}}' },
                { type: 'label', forEach: { items: '${rows}', as: 'inner' }, child: '{{item.n}}.{{inner.n}}' },
                {
                  type: 'element',
                  element: 'button',
                  events: { click: { actions: [{ kind: 'set-state', key: 'picked', logic: { var: 'item.n' } }] } },
                  child: 'pick',
                },
              ],
            },
            { type: 'p', id: 'gate', when: '${show}', children: [{ type: 'h4', forEach: { items: '${rows}' }, child: '{{index}}' }] },
            { type: 'p', id: 'picked', child: '{{picked}}' },
          ],
        },
      },
      { runtimeState: store },
    );
    const write = (patch: Record<string, unknown>) => {
      store.set({ ...store.get(), ...patch });
      flushSync();
    };
    const paths = [...el.querySelectorAll('#chart path')];
    expect(paths.map((path) => [path.namespaceURI, path.getAttribute('d')])).toEqual([
      ['http://www.w3.org/2000/svg', 'M1'],
      ['http://www.w3.org/2000/svg', 'M2'],
    ]);
    const rows = [...el.querySelectorAll('.row')];
    const inputs = rows.map((row) => [...row.querySelectorAll('input')].map((input) => [input.value, input.disabled]));
    expect(inputs).toEqual([
      [['v1', true], ['fixed', false]],
      [['v2', true], ['fixed', false]],
    ]);
    expect(rows.map((row) => row.querySelector('.on')?.textContent ?? null)).toEqual(['on 1', null]);
    expect(rows.map((row) => row.querySelector('.via')!.textContent)).toEqual(['1/0', '2/1']);
    // The inner repeat's `item` is its own item, as well as `inner`.
    expect(rows.map((row) => [...row.querySelectorAll('label')].map((label) => label.textContent))).toEqual([
      ['1.1', '2.2'],
      ['1.1', '2.2'],
    ]);
    rows[1]!.querySelector('button')!.click();
    await settle();
    expect(el.querySelector('#picked')!.textContent).toBe('2');

    write({ rows: [{ n: 1, on: false }, { n: 5, on: true }, { n: 7, on: true }] });
    expect([...el.querySelectorAll('#chart path')].map((path) => path.getAttribute('d'))).toEqual(['M1', 'M5', 'M7']);
    expect([...el.querySelectorAll('.row')].map((row) => row.querySelector('.on')?.textContent ?? null)).toEqual([null, 'on 5', 'on 7']);
    expect([...el.querySelectorAll('.row')][2]!.querySelectorAll('label')).toHaveLength(3);
    expect([...el.querySelectorAll('#gate h4')].map((h4) => h4.textContent)).toEqual(['0', '1', '2']);
    write({ show: false });
    expect(el.querySelector('#gate')).toBeNull();
    write({ show: true, rows: [] });
    expect(el.querySelector('#gate')!.childElementCount).toBe(0);
    expect(el.querySelectorAll('.row, path')).toHaveLength(0);
  });
});

describe('long repeats', () => {
  it('keep updating the items that stay when others go, across the items that share an effect', () => {
    const rows = Array.from({ length: 40 }, (_, n) => ({ n }));
    const store = createRuntimeState({ rows, unit: 'kg' });
    const el = render(
      {
        id: 's',
        layout: { type: 'div', children: [{ type: 'p', class: 'item', forEach: { items: '${rows}', key: '{{item.n}}' }, child: '{{item.n}} {{unit}}' }] },
      },
      { runtimeState: store },
    );
    const texts = () => [...el.querySelectorAll('.item')].map((item) => item.textContent);
    expect(texts()).toHaveLength(40);
    const kept = rows.filter(({ n }) => n % 3 !== 0 || n > 30);
    store.set({ ...store.get(), rows: kept });
    flushSync();
    store.set({ ...store.get(), unit: 'g' });
    flushSync();
    expect(texts()).toEqual(kept.map(({ n }) => `${n} g`));
    store.set({ ...store.get(), rows: [...kept, { n: 99 }], unit: 't' });
    flushSync();
    expect(texts().at(-1)).toBe('99 t');
    expect(texts()[0]).toBe('1 t');
    store.set({ ...store.get(), rows: [] });
    flushSync();
    expect(texts()).toEqual([]);
  });
});

describe('handlers in drawn subtrees', () => {
  it('run innermost first, up to the drawn element\'s own, with the value of the control that has them', async () => {
    const store = createRuntimeState({ log: '', typed: '' });
    const note = (what: string) => ({ actions: [{ kind: 'set-state', key: 'log', logic: { cat: [{ var: 'log' }, what] } }] });
    const el = render(
      {
        id: 's',
        layout: {
          type: 'element',
          element: 'div',
          events: { click: note('outer;') },
          children: [
            {
              type: 'section',
              events: { click: note('middle;') },
              children: [{ type: 'element', element: 'button', props: { id: 'inner' }, events: { click: note('inner;') }, child: 'x' }],
            },
            { type: 'element', element: 'input', props: { id: 'field' }, events: { input: { actions: [{ kind: 'set-state', key: 'typed', logic: '${event.value}' }] } } },
            { type: 'p', id: 'log', child: '{{log}}|{{typed}}' },
          ],
        },
      },
      { runtimeState: store },
    );
    el.querySelector<HTMLButtonElement>('#inner')!.click();
    await settle();
    expect(el.querySelector('#log')!.textContent).toBe('inner;middle;outer;|');
    const field = el.querySelector<HTMLInputElement>('#field')!;
    field.value = 'abc';
    field.dispatchEvent(new Event('input', { bubbles: true }));
    await settle();
    expect(el.querySelector('#log')!.textContent).toBe('inner;middle;outer;|abc');
  });
});

describe('a set-state', () => {
  it('rewrites only the texts and attributes that read the changed key, and keeps the elements it can', () => {
    const errs = recordWindow<unknown>(pageEvents.resourceLoadError);
    const rows = [{ n: 1 }, { n: 2 }];
    const store = createRuntimeState({ a: 'A', b: 'B', tone: 'x', show: true, rows });
    const el = render(
      {
        id: 's',
        layout: {
          type: 'div',
          children: [
            { type: 'p', id: 'a', child: '{{a}}' },
            { type: 'p', id: 'b', child: '{{b}}' },
            { type: 'span', id: 'tone', class: 'tone-{{tone}}', child: 't' },
            { type: 'p', id: 'shown', when: '${show}', child: 'w' },
            { type: 'div', children: [{ type: 'p', class: 'item', forEach: { items: '${rows}' }, child: '{{index}}:{{item.n}}' }] },
          ],
        },
      },
      { runtimeState: store },
    );
    const observer = new MutationObserver(() => {});
    observer.observe(el, { subtree: true, characterData: true, attributes: true, childList: true });
    const describe = (record: MutationRecord) => {
      const owner = record.type === 'characterData' ? record.target.parentElement : (record.target as Element);
      return `${record.type}:${owner?.id || owner?.tagName.toLowerCase()}`;
    };
    const write = (patch: Record<string, unknown>) => {
      store.set({ ...store.get(), ...patch });
      flushSync();
      return observer.takeRecords().map(describe);
    };
    expect(errs).toEqual([]);
    expect(el.querySelector('#a')?.textContent).toBe('A');

    expect(write({ a: 'A2' })).toEqual(['characterData:a']);
    expect(el.querySelector('#a')?.textContent).toBe('A2');
    expect(write({ tone: 'y' })).toEqual(['attributes:tone']);
    expect(el.querySelector('#tone')?.className).toBe('tone-y');

    const shown = el.querySelector('#shown');
    write({ show: false });
    expect(el.querySelector('#shown')).toBeNull();
    write({ show: true });
    expect(el.querySelector('#shown')).toBe(shown);

    const items = [...el.querySelectorAll('.item')];
    expect(write({ b: 'B2' })).toEqual(['characterData:b']);
    write({ rows: [rows[0], { n: 3 }, { n: 4 }] });
    const after = [...el.querySelectorAll('.item')];
    expect(after.map((item) => item.textContent)).toEqual(['0:1', '1:3', '2:4']);
    expect(after.slice(0, 2)).toEqual(items);
    write({ rows: [] });
    expect(el.querySelectorAll('.item')).toHaveLength(0);
    observer.disconnect();
  });
});

describe('screens show exactly what they say', () => {
  it('keeps every hidden node hidden in every position, also after it is shown and hidden again', () => {
    const store = createRuntimeState({ show: false });
    const span = (i: number) => ({ type: 'span', class: `s${i}`, when: '${show}', child: `${i}` });
    const el = render(
      {
        id: 's',
        layout: {
          type: 'div',
          // The drawn element's own children, each drawn on its own, then some inside others and repeated.
          children: [
            ...Array.from({ length: 24 }, (_, i) => span(i)),
            { type: 'div', id: 'nested', children: Array.from({ length: 20 }, (_, i) => ({ type: 'p', children: [span(i)] })) },
            { type: 'div', id: 'repeated', children: [{ ...span(0), forEach: { items: '${rows}' } }] },
          ],
        },
      },
      { runtimeState: store },
    );
    store.set({ ...store.get(), rows: Array.from({ length: 20 }, (_, i) => i) });
    flushSync();
    const shown = () => [...el.querySelectorAll('span')].length;
    const write = (show: boolean) => {
      store.set({ ...store.get(), show });
      flushSync();
    };
    expect(shown()).toBe(0);
    write(true);
    expect([...el.querySelectorAll(':scope > div > span')].map((node) => node.textContent)).toEqual(Array.from({ length: 24 }, (_, i) => `${i}`));
    expect(shown()).toBe(64);
    write(false);
    expect(shown()).toBe(0);
    write(true);
    expect(shown()).toBe(64);
    expect([...el.querySelectorAll('#nested span')].map((node) => node.textContent)).toEqual(Array.from({ length: 20 }, (_, i) => `${i}`));
  });

  it('writes the whole context for "{{/}}", in drawn subtrees and in components', () => {
    const el = render({ id: 's', layout: { type: 'div', children: [{ type: 'p', id: 'plain', child: '{{/}}' }, { type: 'Badge', child: '{{/}}' }] } });
    expect(el.querySelector('#plain')!.textContent).toBe('[object Object]');
    expect(el.querySelector('[data-slot="badge"]')!.textContent).toBe('[object Object]');
  });

  it('draws a screen whose data is nested far deeper than real data', () => {
    let deep: unknown = 'x';
    for (let i = 0; i < 20_000; i++) deep = [deep];
    const el = render({
      id: 's',
      layout: {
        type: 'div',
        children: [
          { type: 'p', id: 'text', child: '[{{v}}]' },
          { type: 'span', class: 'item', forEach: { items: '${v}' }, child: '<{{item}}>' },
          { type: 'p', id: 'after', child: 'drawn' },
        ],
      },
    }, { runtimeState: createRuntimeState({ v: deep }) });
    expect(el.querySelector('#text')!.textContent).toBe('[]');
    expect([...el.querySelectorAll('.item')].map((item) => item.textContent)).toEqual(['<>']);
    expect(el.querySelector('#after')!.textContent).toBe('drawn');
  });

  it.each([
    ['drawn subtrees', { type: 'span', class: 'leaf', forEach: { items: '${rows}', as: 'c' }, child: '{{c}}' }],
    ['components', { type: 'Badge', class: 'leaf', forEach: { items: '${rows}', as: 'c' }, child: '{{c}}' }],
  ])('draws at most the screen\'s number of repeated items in all, and says so once: %s', (_name, leaf) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const store = createRuntimeState({ rows: [0, 1, 2, 3, 4, 5, 6, 7] });
    const el = render(
      {
        id: 'nested',
        layout: {
          type: 'div',
          children: [
            {
              type: 'div',
              class: 'a',
              forEach: { items: '${rows}', as: 'a' },
              children: [{ type: 'div', class: 'b', forEach: { items: '${rows}', as: 'b' }, children: [leaf] }],
            },
          ],
        },
      },
      { runtimeState: store, repeatLimit: 50 },
    );
    // 8 + 8 x 8 + 8 x 8 x 8 items are wanted; 50 are drawn.
    const drawn = () => el.querySelectorAll('.a, .b, .leaf').length;
    expect(drawn()).toBe(50);
    expect(warn.mock.calls.filter(([message]) => String(message).includes('"nested.screen"'))).toHaveLength(1);
    // Fewer items give their share back: all of them fit again.
    store.set({ rows: [0, 1] });
    flushSync();
    expect(drawn()).toBe(14);
    store.set({ rows: [0, 1, 2, 3, 4, 5, 6, 7] });
    flushSync();
    expect(drawn()).toBe(50);
    expect(warn).toHaveBeenCalledTimes(1);
  });

  it('expands a tree parent on click while `selected` follows the tree\'s own selection', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {});
    const el = render({
      id: 's',
      state: { picked: '', items: [{ id: 'a', label: 'A', children: [{ id: 'b', label: 'B' }] }, { id: 'c', label: 'C' }] },
      layout: {
        type: 'div',
        children: [
          { type: 'TreeView', items: '${items}', selected: '${picked}', events: { valueChange: { actions: [{ kind: 'set-state', key: 'picked', logic: '${event.value}' }] } } },
          { type: 'p', id: 'picked', child: '{{picked}}' },
        ],
      },
    });
    await until(() => el.querySelector('[role=treeitem]') !== null);
    const row = (label: string) => [...el.querySelectorAll<HTMLElement>('[role=treeitem]')].find((item) => item.textContent!.trim().endsWith(label))!;
    row('A').click();
    await settle();
    expect(el.querySelector('#picked')!.textContent).toBe('a');
    expect(row('A').dataset.expanded).toBe('true');
    row('B').click();
    await settle();
    expect([el.querySelector('#picked')!.textContent, row('A').dataset.expanded]).toEqual(['b', 'true']);
    row('A').click();
    await settle();
    expect([el.querySelector('#picked')!.textContent, row('A').dataset.expanded]).toEqual(['a', 'false']);
  });

  it.each([
    ['Escape', () => document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))],
    ['its close button', () => document.querySelector<HTMLElement>('[data-slot="dialog-content"] [data-dialog-close]')!.click()],
  ])('opens a dialog from state again after %s closed it, and never by itself', async (_name, close) => {
    vi.spyOn(console, 'log').mockImplementation(() => {});
    const store = createRuntimeState({ open: false, other: 0 });
    const el = render(
      {
        id: 's',
        layout: {
          type: 'div',
          children: [
            { type: 'element', element: 'button', props: { id: 'open' }, events: { click: { actions: [{ kind: 'set-state', key: 'open', logic: true }] } }, child: 'open' },
            { type: 'Dialog.Root', open: '${open}', children: [{ type: 'Dialog.Content', children: [{ type: 'Dialog.Title', child: 'Hello' }, { type: 'p', id: 'inside', child: 'body' }] }] },
          ],
        },
      },
      { runtimeState: store },
    );
    const isOpen = () => document.querySelector('#inside') !== null;
    for (let round = 0; round < 2; round++) {
      el.querySelector<HTMLElement>('#open')!.click();
      await until(isOpen);
      expect(store.get().open).toBe(true);
      close();
      await until(() => !isOpen());
      expect(store.get().open).toBe(false);
      store.set({ ...store.get(), other: round + 1 });
      await settle();
      expect(isOpen()).toBe(false);
    }
  });
});

describe('both ways of drawing a tree', () => {
  // The same nodes inside a div (drawn straight into the DOM) and inside a form (a component per node).
  const nodes = [
    { type: 'p', class: 'when', when: '${show}', title: '{{name}}', child: 'shown {{name}}' },
    { type: 'p', class: 'not', when: '${!show}', child: 'not shown' },
    {
      type: 'element',
      element: 'a',
      props: { class: 'attrs', onclick: 'x()', href: ' javascript:1', 'data-name': '{{name}}', innerHTML: '<b>x</b>' },
      child: '{{/}} {{missing}} {{rows.length}}',
    },
    { type: 'p', class: 'bad', title: '$=', child: 'never' },
    '{{name}} as text',
    { type: 'span', class: 'row', forEach: { items: '${rows}', key: '{{item.k}}' }, child: '{{index}}:{{item.k}}:{{name}}' },
  ];

  // Elements with their attributes in name order, and texts; the markers between them are left out.
  const shape = (node: Node): unknown[] =>
    [...node.childNodes].flatMap((child): unknown[] => {
      if (child.nodeType === Node.TEXT_NODE) return child.textContent === '' ? [] : [child.textContent];
      if (child.nodeType !== Node.ELEMENT_NODE) return [];
      const element = child as Element;
      const attributes = [...element.attributes].map((attribute) => `${attribute.name}=${attribute.value}`).sort();
      return [{ tag: element.tagName.toLowerCase(), attributes, children: shape(element) }];
    });

  it('shows the same conditions, texts, attributes and repeated items after every change', () => {
    const errs = recordWindow<unknown>(pageEvents.resourceLoadError);
    // The node whose props fail says so on the console, once per way.
    const failures = vi.spyOn(console, 'error').mockImplementation(() => {});
    const store = createRuntimeState({ show: true, name: 'Ada', rows: [{ k: 'a' }, { k: 'b' }] });
    const el = render(
      { id: 's', layout: { type: 'div', children: [{ type: 'div', id: 'plain', children: nodes }, { type: 'form', id: 'parts', children: nodes }] } },
      { runtimeState: store },
    );
    const same = () => {
      const plain = shape(el.querySelector('#plain')!);
      expect(shape(el.querySelector('#parts')!)).toEqual(plain);
      return plain;
    };
    expect(errs).toEqual([]);
    expect(failures).toHaveBeenCalledTimes(2);
    const first = same();
    expect(first).toContainEqual({ tag: 'a', attributes: ['class=attrs', 'data-name=Ada'], children: ['[object Object]  2'] });
    for (const patch of [{ show: false }, { name: 'Bo', rows: [{ k: 'b' }, { k: 'c' }, { k: 'a' }] }, { show: true, rows: [] }, { rows: [{ k: 'z' }] }]) {
      store.set({ ...store.get(), ...patch });
      flushSync();
      same();
    }
  });

  it('keeps the drawn items whose keys stay, shows their new values, and draws only the new ones', () => {
    const repeat = [{ type: 'span', class: 'row', forEach: { items: '${rows}', key: '{{item.k}}' }, child: '{{item.k}}={{item.v}}:{{name}}' }];
    const store = createRuntimeState({ name: 'Ada', rows: [{ k: 'a', v: 1 }, { k: 'b', v: 2 }] });
    const el = render(
      { id: 's', layout: { type: 'div', children: [{ type: 'div', id: 'plain', children: repeat }, { type: 'form', id: 'parts', children: repeat }] } },
      { runtimeState: store },
    );
    const items = (way: string) => [...el.querySelectorAll(`#${way} span.row`)];
    const before = { plain: items('plain'), parts: items('parts') };
    // Another key first, then a new value under a key that stays, a key that goes and a new one.
    for (const patch of [{ name: 'Bo' }, { rows: [{ k: 'a', v: 10 }, { k: 'c', v: 3 }, { k: 'd', v: 4 }] }]) {
      store.set({ ...store.get(), ...patch });
      flushSync();
    }
    for (const way of ['plain', 'parts'] as const) {
      const after = items(way);
      expect(after.map((item) => item.textContent)).toEqual(['a=10:Bo', 'c=3:Bo', 'd=4:Bo']);
      expect(after[0]).toBe(before[way][0]);
      expect(after.slice(1)).not.toContain(before[way][1]);
    }
  });
});
