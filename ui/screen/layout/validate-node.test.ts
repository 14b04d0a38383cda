import { describe, expect, it } from 'vitest';
import { TransformValidationError, validateLayoutNode, type LayoutNode } from './validate-node';

function problemOf(node: LayoutNode): string | null {
  try {
    validateLayoutNode(node);
    return null;
  } catch (error) {
    expect(error).toBeInstanceOf(TransformValidationError);
    expect((error as Error).name).toBe('TransformValidationError');
    return (error as Error).message;
  }
}

const ref = { ref: 'state.x' };
const grid = { type: 'DataTable', data: { source: 'todos' }, columns: [] };

describe('validateLayoutNode: keys and kinds', () => {
  it.each<[string, LayoutNode, string | null]>([
    ['html attribute keys', { type: 'div', class: 'a', 'data-x': 1, 'aria-label': 'l', tabindex: 0, registerScroll: true }, null],
    ['html unknown key', { type: 'div', onClick: 'x' }, 'div: unsupported property "onClick"'],
    ['first unknown key in node order', { type: 'p', zeta: 1, alpha: 2 }, 'p: unsupported property "zeta"'],
    ['catalogue prop at top level', { type: 'Button', variant: 'outline', forEach: { items: [] } }, null],
    ['component without scroll registration', { type: 'Button', registerScroll: true }, 'Button: unsupported property "registerScroll"'],
    ['component takes no html attributes', { type: 'Card.Root', id: 'x' }, 'Card.Root: unsupported property "id"'],
    ['children despite acceptsChildren false', { type: 'Checkbox', children: ['x'] }, null],
    ['special nodes take className, not class', { type: 'Slot', name: 's', class: 'x' }, 'Slot: unsupported property "class"'],
    ['unknown text type', { type: 'blink' }, 'blink: unsupported node type "blink"'],
    ['missing type', {}, 'unknown: unsupported node type "undefined"'],
    ['no object at all', null as unknown as LayoutNode, 'unknown: unsupported node type "undefined"'],
    ['a list', [] as unknown as LayoutNode, 'unknown: unsupported node type "undefined"'],
    ['type that is not text', { type: 5 }, 'unknown: unsupported node type "5"'],
    ['prototype names are not types', { type: 'toString' }, 'toString: unsupported node type "toString"'],
    ['keys are checked before fields', { type: 'screen', bogus: 1 }, 'screen: unsupported property "bogus"'],
  ])('%s', (_name, node, message) => {
    expect(problemOf(node)).toBe(message);
  });
});

describe('validateLayoutNode: forEach, events and children', () => {
  it.each<[string, LayoutNode, string | null]>([
    ['forEach as text', { type: 'div', forEach: 'rows' }, 'div: "forEach" must be an object'],
    ['forEach without items', { type: 'div', forEach: { as: 'row' } }, 'div: "forEach.items" is required'],
    ['forEach.as', { type: 'div', forEach: { items: [], as: 1 } }, 'div: "forEach.as" must be a string'],
    ['forEach.index', { type: 'div', forEach: { items: [], index: null } }, 'div: "forEach.index" must be a string'],
    ['forEach.key', { type: 'div', forEach: { items: [], key: 3 } }, 'div: "forEach.key" must be a string, ref, logic or computed expression'],
    ['forEach on a special node', { type: 'screen', screenId: 's', forEach: { items: [], key: ref } }, null],
    ['forEach before fields', { type: 'screen', forEach: 1 }, 'screen: "forEach" must be an object'],
    ['props record', { type: 'span', props: [] }, 'span: "props" must be an object'],
    ['events record', { type: 'span', events: 'click' }, 'span: "events" must be an object'],
    ['unknown event', { type: 'Button', events: { click: {}, hover: {} } }, 'Button: unknown client event "hover"'],
    ['inherited name is no event', { type: 'Button', events: { toString: {} } }, 'Button: unknown client event "toString"'],
    ['registerScroll', { type: 'main', registerScroll: 'yes' }, 'main: "registerScroll" must be a boolean'],
    ['child and children', { type: 'div', child: 5, children: 7 }, 'div: "child" and "children" cannot be used together'],
    ['child kind', { type: 'div', child: 5 }, 'div: "child" must be a string or node object'],
    ['children list', { type: 'div', children: 'x' }, 'div: "children" must be an array'],
    ['children members', { type: 'div', children: ['a', null] }, 'div: "children" must contain strings or node objects'],
  ])('%s', (_name, node, message) => {
    expect(problemOf(node)).toBe(message);
  });
});

describe('validateLayoutNode: special kinds', () => {
  it.each<[string, LayoutNode, string | null]>([
    ['element without tag', { type: 'element' }, 'element: "element" must be one of: a, article, aside, button, defs, details, div, dl, dt, dd, form, h1, h2, h3, h4, header, input, label, line, linearGradient, main, nav, option, output, p, path, section, select, span, stop, summary, svg'],
    ['element svg', { type: 'element', element: 'svg', class: ['a', ['b', ref]], style: 'x' }, null],
    ['element class', { type: 'element', element: 'svg', class: 1 }, 'element: "class" must be a string or conditional string expression'],
    ['screen without id', { type: 'screen' }, 'screen: "screenId" must be a non-empty string'],
    ['screen empty id', { type: 'screen', screenId: '' }, 'screen: "screenId" must be a non-empty string'],
    ['screen expression id', { type: 'screen', screenId: '${state.id}', wrap: false }, null],
    ['screen wrap', { type: 'screen', screenId: 'a', wrap: 'no' }, 'screen: "wrap" must be a boolean'],
    ['slot name required', { type: 'Slot', screenId: 'a' }, 'Slot: "name" must be a non-empty string'],
    ['slot screen id dynamic', { type: 'Slot', name: 's', screenId: ref, emptyText: { computed: 'upper' } }, null],
    ['slot text', { type: 'Slot', name: 's', loadingText: 3 }, 'Slot: "loadingText" must be a string'],
    ['conditional class value', { type: 'Slot', name: 's', className: { when: 'x', value: 1 } }, 'Slot: "className.value" must be a string'],
    ['conditional class fallback', { type: 'Slot', name: 's', className: { when: 'x', value: 'a', fallback: [] } }, 'Slot: "className.fallback" must be a string'],
    ['preview', { type: 'ScreenPreview', source: { anything: 1 }, errorText: false }, 'ScreenPreview: "errorText" must be a string'],
    ['carousel content', { type: 'Carousel.Content', className: 'x', children: [{ type: 'Carousel.Item' }] }, null],
    ['carousel opts off', { type: 'Carousel.Root', opts: 0, orientation: 'vertical' }, null],
    ['carousel opts not a record', { type: 'Carousel.Root', opts: 'x' }, null],
    ['carousel opts.align', { type: 'Carousel.Root', opts: { align: 'middle' } }, 'Carousel.Root: "opts.align" must be one of: start, center, end'],
    ['carousel opts.loop', { type: 'Carousel.Root', opts: { loop: 1 } }, 'Carousel.Root: "opts.loop" must be a boolean'],
    ['carousel orientation', { type: 'Carousel.Root', orientation: 'diagonal' }, 'Carousel.Root: "orientation" must be one of: horizontal, vertical'],
    ['indicators interval', { type: 'Carousel.Indicators', autoNextMs: 1.5 }, 'Carousel.Indicators: "autoNextMs" must be a positive integer'],
    ['indicators actions', { type: 'Carousel.Indicators', actions: {} }, 'Carousel.Indicators: "actions" must be an array'],
    ['previous variant', { type: 'Carousel.Previous', variant: 'secondary' }, 'Carousel.Previous: "variant" must be one of: primary, outline, ghost'],
    ['previous conditional variant', { type: 'Carousel.Previous', variant: { when: 'x', value: 'primary', fallback: 'ghost' } }, null],
    ['next conditional size', { type: 'Carousel.Next', size: { when: 'x', fallback: 'lg' } }, 'Carousel.Next: "size.fallback" must be one of: sm, icon'],
    ['next icon lucide', { type: 'Carousel.Next', icon: 'lucide:ChevronRight' }, null],
    ['next icon asset', { type: 'Carousel.Next', icon: './arrow.svg' }, null],
    ['next icon other', { type: 'Carousel.Next', icon: 'arrow' }, 'Carousel.Next: "icon" must be a lucide icon reference or config asset filename'],
    ['next icon not text', { type: 'Carousel.Next', icon: 1 }, 'Carousel.Next: "icon" must be a string'],
  ])('%s', (_name, node, message) => {
    expect(problemOf(node)).toBe(message);
  });
});

describe('validateLayoutNode: DataTable', () => {
  it.each<[string, LayoutNode, string | null]>([
    ['minimal', grid, null],
    ['without columns', { type: 'DataTable' }, 'DataTable: "columns" must be an array or dynamic expression'],
    ['columns as reference', { type: 'DataTable', columns: { ref: 'cols' } }, null],
    ['columns as text', { ...grid, columns: '${cols}' }, 'DataTable: "columns" must be an array or dynamic expression'],
    ['rowsPerPage 0', { ...grid, rowsPerPage: 0 }, 'DataTable: "rowsPerPage" must be a positive integer'],
    ['rowsPerPage 2.5', { ...grid, rowsPerPage: 2.5 }, 'DataTable: "rowsPerPage" must be a positive integer'],
    ['rowsPerPage text', { ...grid, rowsPerPage: '10' }, 'DataTable: "rowsPerPage" must be a positive integer'],
    ['rowsPerPage dynamic', { ...grid, rowsPerPage: ref }, null],
    ['identity off', { ...grid, identity: false }, null],
    ['identity text', { ...grid, identity: 'id' }, 'DataTable: "identity" must be an object'],
    ['identity.keyField', { ...grid, identity: { keyField: 1 } }, 'DataTable: "identity.keyField" must be a string'],
    ['toolbar texts', { ...grid, toolbar: { label: 'L', createLabel: 5 } }, 'DataTable: "toolbar.createLabel" must be a string'],
    ['toolbar dynamic', { ...grid, toolbar: { $logic: { var: 'x' } } }, null],
    ['summary', { ...grid, pageSummary: [] }, 'DataTable: "pageSummary" must be a string'],
    ['free-form members', { ...grid, data: 1, query: 'x', edit: [], previewRows: 'y' }, null],
    ['class before columns', { type: 'DataTable', className: 1 }, 'DataTable: "className" must be a string or conditional string expression'],
  ])('%s', (_name, node, message) => {
    expect(problemOf(node)).toBe(message);
  });
});
