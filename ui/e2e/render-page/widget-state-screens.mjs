// Fixture screens where a widget's own state meets screen state: a tree whose
// `selected` the tree writes itself, overlays opened from state and closed by
// the person, and repeats that would multiply past what a page can draw.

const setState = (key, logic) => ({ actions: [{ kind: 'set-state', key, logic }] });

export const boundTree = {
  id: 'bound-tree',
  state: {
    picked: '',
    items: [
      { id: 'a', label: 'Alpha', children: [{ id: 'a1', label: 'Alpha one' }, { id: 'a2', label: 'Alpha two' }] },
      { id: 'b', label: 'Beta' },
    ],
  },
  layout: {
    type: 'div',
    children: [
      { type: 'TreeView', items: '${items}', selected: '${picked}', events: { valueChange: setState('picked', '${event.value}') } },
      { type: 'p', id: 'picked', child: '{{picked}}' },
    ],
  },
};

export const overlays = {
  id: 'overlays',
  state: { dialog: false, popover: false, other: 0 },
  layout: {
    type: 'div',
    class: 'flex flex-col items-start gap-4',
    children: [
      { type: 'Button', id: 'open-dialog', events: { click: setState('dialog', true) }, child: 'Open dialog' },
      { type: 'Button', id: 'open-popover', events: { click: setState('popover', true) }, child: 'Open popover' },
      { type: 'Button', id: 'other', events: { click: setState('other', { '+': [{ var: 'other' }, 1] }) }, child: 'Other' },
      { type: 'p', id: 'overlay-state', child: '{{dialog}}|{{popover}}' },
      {
        type: 'Dialog.Root',
        open: '${dialog}',
        children: [{ type: 'Dialog.Content', children: [{ type: 'Dialog.Title', child: 'Details' }, { type: 'p', id: 'dialog-body', child: 'Inside the dialog' }] }],
      },
      {
        type: 'Popover.Root',
        open: '${popover}',
        children: [
          { type: 'Popover.Trigger', id: 'popover-anchor', child: 'Anchor' },
          { type: 'Popover.Content', children: [{ type: 'p', id: 'popover-body', child: 'Inside the popover' }] },
        ],
      },
    ],
  },
};

const range = (n) => ({ computed: 'range', args: [n] });

/** Three repeats of `n` inside each other, and an input that echoes what is typed. */
export function repeatFlood(n) {
  return {
    id: 'flood',
    state: { typed: '' },
    layout: {
      type: 'div',
      children: [
        { type: 'element', element: 'input', props: { id: 'typing' }, events: { input: setState('typed', '${event.value}') } },
        { type: 'p', id: 'typed', child: '{{typed}}' },
        {
          type: 'div',
          class: 'outer',
          forEach: { items: range(n), as: 'a' },
          children: [
            { type: 'div', class: 'middle', forEach: { items: range(n), as: 'b' }, children: [{ type: 'span', class: 'cell', forEach: { items: range(n), as: 'c' }, child: '{{c}}' }] },
          ],
        },
      ],
    },
  };
}
