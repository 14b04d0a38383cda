// The benchmark's screen: a heading with a placeholder, rows of elements with
// placeholders and buttons with click handlers, and a repeat of items. The
// hand-written component (HandWritten.svelte) draws the same DOM.
export function benchScreen(rows, items) {
  const row = (i) => ({
    type: 'div',
    class: 'flex items-center gap-2',
    children: [
      { type: 'span', class: 'font-medium', child: `{{label}} ${i}` },
      { type: 'span', class: 'text-sm', child: 'count {{count}}' },
      {
        type: 'element',
        element: 'button',
        props: { type: 'button', class: 'rounded border px-2' },
        events: { click: { actions: [{ kind: 'set-state', key: 'count', logic: { '+': [{ var: 'count' }, 1] } }] } },
        child: 'Add',
      },
    ],
  });
  return {
    id: 'bench',
    state: { title: 'Orders', label: 'Orders', count: 0, items: Array.from({ length: items }, (_, i) => ({ name: `item ${i}` })) },
    layout: {
      type: 'div',
      class: 'flex flex-col gap-1',
      children: [
        { type: 'h1', id: 'bench-title', child: '{{title}}' },
        ...Array.from({ length: rows }, (_, i) => row(i)),
        { type: 'div', children: [{ type: 'p', forEach: { items: '${items}' }, child: '{{index}}:{{item.name}}' }] },
      ],
    },
  };
}
