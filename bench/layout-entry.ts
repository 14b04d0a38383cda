// Speed of the render-tree transform (run by bench/bench-layout under Node;
// reports, never asserts): toRenderTree of a layout of 5,000 nodes (nested
// elements, text children, components with props, one repeat, one DataTable),
// first on fresh node objects, then again on the same root (a cache hit).
import { createPageState } from '../ui/client/page/page-state';
import { toRenderTree } from '../ui/screen/layout/index';

// The page whose cache the trees go into.
const page = createPageState();

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

type Node = Record<string, unknown>;
let count = 0;
const counted = (node: Node): Node => {
  count++;
  return node;
};

// One card: a section holding a header, a few components with props and text.
function card(i: number): Node {
  return counted({
    type: 'section',
    class: 'rounded border p-4',
    'data-card': i,
    children: [
      counted({ type: 'h3', class: 'font-bold', child: `Card ${i} {{state.title}}` }),
      counted({
        type: 'Card.Root',
        props: { class: 'p-2' },
        children: [
          counted({ type: 'Badge', variant: 'secondary', child: '$state.status' }),
          counted({ type: 'Button', variant: 'outline', size: 'sm', events: { click: { actions: [] } }, child: 'Open' }),
          counted({ type: 'Input', placeholder: 'Name', value: { ref: 'state.name' } }),
        ],
      }),
      counted({ type: 'p', children: ['Text one ', counted({ type: 'span', class: ['a', { when: '$x', value: 'b' }], child: 'two' })] }),
    ],
  });
}

function layout(): Node {
  count = 0;
  const cards: Node[] = [];
  while (count < 4988) cards.push(card(cards.length));
  const repeat = counted({ type: 'div', forEach: { items: '$state.rows', as: 'row' }, child: counted({ type: 'span', child: '{{row.name}}' }) });
  const grid = counted({
    type: 'DataTable',
    data: { source: 'todos' },
    toolbar: { label: 'Todos', search: true, create: true },
    edit: { createAction: 'addTodo' },
    columns: [{ key: 'text', label: 'Text' }],
  });
  while (count < 4999) cards.push(counted({ type: 'span', child: 'filler' }));
  return counted({ type: 'main', registerScroll: true, children: [repeat, grid, ...cards] });
}

const first: number[] = [];
const again: number[] = [];
let nodes = 0;
for (let round = 0; round < 21; round++) {
  const root = layout();
  nodes = count;
  let begin = performance.now();
  const tree = toRenderTree(page, root);
  first.push(performance.now() - begin);
  const calls = 10000;
  begin = performance.now();
  for (let i = 0; i < calls; i++) if (toRenderTree(page, root) !== tree) throw new Error('cache missed');
  again.push(((performance.now() - begin) * 1000) / calls);
}
console.log(`toRenderTree of a ${nodes.toLocaleString('en')}-node layout (median of 21 rounds):`);
console.log(`  first transform (fresh node objects): ${median(first).toFixed(2)} ms`);
console.log(`  second call on the same root (cached): ${median(again).toFixed(3)} us`);
