// Fixture screens for the renderer's browser and desktop tests.
export const basics = {
  id: 'basics',
  global: {
    flag: false,
    text: '',
    darkMode: true,
    language: ' DE ',
    clicked: null,
    rows: [{ name: 'a' }, { name: 'b' }, { name: 'c' }],
    evil: '<img src=x onerror="window.__pwned=1">',
  },
  layout: {
    type: 'div',
    children: [
      { type: 'p', id: 'shown', when: false, child: 'shown' },
      { type: 'p', id: 'hidden', when: '${global.flag}', child: 'hidden' },
      { type: 'p', id: 'price', title: '$$5', class: ['a', '', ['b']], child: '$$5' },
      { type: 'span', class: 'row', forEach: { items: '${rows}' }, child: '{{index}}:{{item.name}}' },
      { type: 'span', class: 'none', forEach: { items: 'rows' }, child: 'x' },
      { type: 'Input', id: 'in', events: { input: { actions: [{ kind: 'set-state', key: 'global.text', logic: '${event.value}' }] } } },
      { type: 'p', id: 'echo', child: '{{global.text}}' },
      { type: 'p', id: 'clicked', child: '{{global.clicked}}|{{global.clicked.value}}' },
      { type: 'Button', id: 'go', events: { click: { actions: [{ kind: 'set-state', key: 'global.clicked', logic: { var: 'event' } }] } }, child: 'Go' },
      {
        type: 'element',
        element: 'div',
        props: { id: 'evil', onclick: 'window.__pwned=1', innerHTML: '<b id="injected">x</b>', class: 'p-2' },
        children: [{ type: 'a', id: 'link', href: ' JaVaScRiPt:window.__pwned=1', child: '{{evil}}' }],
      },
    ],
  },
};

export const child = { id: 'child', title: 'Child title', layout: { type: 'p', class: 'count', child: '{{global.count}}' } };

export const picker = {
  id: 'picker',
  state: { choice: 'first' },
  layout: {
    type: 'div',
    children: [
      { type: 'p', id: 'child-sel', child: '{{value}}' },
      { type: 'element', element: 'button', props: { id: 'child-bump' }, events: { click: { actions: [{ kind: 'set-state', key: 'value', logic: 'from child' }] } }, child: 'child' },
    ],
  },
};

export const screens = {
  id: 'A',
  global: { count: 1, sel: 'start' },
  state: { count: 99 },
  layout: {
    type: 'div',
    children: [
      { type: 'p', class: 'count', child: '{{count}}' },
      { type: 'screen', screenId: 'child', showTitle: true },
      { type: 'p', id: 'parent-sel', child: '{{global.sel}}|{{picked}}' },
      { type: 'element', element: 'button', props: { id: 'parent-bump' }, events: { click: { actions: [{ kind: 'set-state', key: 'global.sel', logic: 'from parent' }] } }, child: 'parent' },
      { type: 'screen', screenId: 'picker', bindings: { value: { mode: 'inputOutput', state: 'global.sel' }, choice: { mode: 'output', state: 'picked' }, bad: { mode: 'output' } } },
      { type: 'screen', screenId: 'nope' },
      { type: 'screen', screenId: 'A' },
    ],
  },
};

export const previews = {
  id: 'previews',
  layout: {
    type: 'div',
    children: [
      { type: 'ScreenPreview', className: 'preview-blank', source: '  ' },
      { type: 'ScreenPreview', className: 'preview-broken', source: '{' },
      { type: 'ScreenPreview', className: 'preview-node', source: '{"type":"div","child":"hi"}' },
    ],
  },
};

export const broken = { id: 'broken', layout: { type: 'div', children: [{ type: 'marquee' }] } };
