import { describe, expect, it } from 'vitest';
import { createPageState } from '../../client/page/page-state';
import { collectAssetReferences, collectIconReferences, collectLayoutCode } from './references';

const page = createPageState();
const collectComponentKeys = (layout: unknown) => collectLayoutCode(page, layout).components;
const namesFormElement = (layout: unknown) => collectLayoutCode(page, layout).form;

const layout = {
  type: 'div',
  src: 'logo.png',
  background: { file: './bg.jpg' },
  params: { banner: '/banner.webp', title: 'Orders', count: 3 },
  children: [
    { type: 'Icon', name: 'lucide:ArrowRight', icon: 'lucide:home' },
    { type: 'button', icon: 'lucide:save', file: 'notes.txt' },
    { type: 'img', image: 'photo.gif', icon: 'plain.png' },
  ],
  child: { type: 'Icon', name: 'star.svg' },
  items: [{ type: 'span', icon: 'lucide:a--b' }],
};

describe('reference collectors', () => {
  it('collects the asset files a layout names, in walk order', () => {
    expect(collectAssetReferences(layout)).toEqual(['logo.png', './bg.jpg', '/banner.webp', 'photo.gif', 'plain.png']);
  });

  it('collects the "lucide:" icons a layout names', () => {
    expect(collectIconReferences(layout)).toEqual(['lucide:home', 'lucide:ArrowRight', 'lucide:save', 'lucide:save']);
  });

  it('gives nothing for a value that is no node', () => {
    expect(collectAssetReferences('logo.png')).toEqual([]);
    expect(collectIconReferences(null)).toEqual([]);
  });
});

describe('component keys', () => {
  it('names the components a layout draws, those a DataTable expands into among them', () => {
    const keys = collectComponentKeys({
      type: 'div',
      children: [
        { type: 'Button', child: 'Go' },
        { type: 'DataTable', data: { source: 'rows' }, rowsPerPage: 10, columns: [{ key: 'id', label: 'Id', identity: true }] },
        { type: 'p', forEach: { items: '${rows}', as: 'row' }, children: [{ type: 'Badge', child: '{{row}}' }] },
      ],
    });
    expect(keys.has('Button')).toBe(true);
    expect(keys.has('Badge')).toBe(true);
    expect(keys.has('Select.Root')).toBe(true);
    expect(keys.has('div')).toBe(false);
  });

  it('names nothing for a layout that cannot be transformed (the renderer reports it)', () => {
    expect(collectComponentKeys({ type: 'Card.Root', children: 'not a list' })).toEqual(new Set());
    expect(collectComponentKeys(null)).toEqual(new Set());
  });
});

describe('form elements', () => {
  it.each([
    ['a form at the top', { type: 'form', children: [] }, true],
    ['a form inside a repeat', { type: 'div', children: [{ type: 'section', forEach: { items: '${rows}', as: 'row' }, children: [{ type: 'form' }] }] }, true],
    ['a form inside a component', { type: 'Card.Root', children: [{ type: 'form', children: [{ type: 'Input' }] }] }, true],
    ['no form, only form-like components', { type: 'div', children: [{ type: 'Input' }, { type: 'Button', child: 'form' }] }, false],
    ['a layout that cannot be transformed', { type: 'form', children: 'not a list' }, false],
    ['no node', null, false],
  ])('%s', (_name, layout, expected) => {
    expect(namesFormElement(layout)).toBe(expected);
  });
});

describe('code of the parts shown', () => {
  // A condition "holds" here when it is the text 'shown'.
  const shows = (when: unknown) => when === 'shown';
  const shown = (layout: unknown) => {
    const code = collectLayoutCode(page, layout, shows);
    return { components: [...code.components], form: code.form };
  };

  it.each([
    ['a hidden part is left out with all below it', { type: 'div', children: [{ type: 'Badge' }, { type: 'Sidebar.Provider', when: 'hidden', children: [{ type: 'Sidebar.Root' }] }] },
      { components: ['Badge'], form: false }],
    ['a hidden element holding a component and a form', { type: 'div', children: [{ type: 'section', when: 'hidden', children: [{ type: 'form', children: [{ type: 'Input' }] }, { type: 'Dialog.Root' }] }] },
      { components: [], form: false }],
    ['a shown part is needed', { type: 'Card.Root', when: 'shown', children: [{ type: 'Label', when: 'shown' }] },
      { components: ['Card.Root', 'Label'], form: false }],
    ['a condition inside a repeat is taken to hold', { type: 'div', children: [{ type: 'div', forEach: { items: '${rows}', as: 'row' }, children: [{ type: 'Badge', when: 'hidden' }] }] },
      { components: ['Badge'], form: false }],
    ['a condition inside a form is taken to hold', { type: 'form', children: [{ type: 'Label', when: 'hidden' }] },
      { components: ['Label'], form: true }],
  ])('%s', (_name, layout, expected) => {
    expect(shown(layout)).toEqual(expected);
  });

  it('without a reading of the conditions every part is needed', () => {
    const code = collectLayoutCode(page, { type: 'div', children: [{ type: 'Badge', when: 'hidden' }, { type: 'form', when: 'hidden' }] });
    expect([[...code.components], code.form]).toEqual([['Badge'], true]);
  });
});
