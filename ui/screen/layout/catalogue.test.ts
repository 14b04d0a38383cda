import { describe, expect, it } from 'vitest';
import { catalogueEntry, componentCatalogue, isCatalogueKey, screenReferencePropsOf } from './catalogue';

const entries = [...componentCatalogue];

describe('componentCatalogue', () => {
  it('holds 129 entries, 106 stock and 23 added', () => {
    expect(componentCatalogue.size).toBe(129);
    expect(entries.filter(([, e]) => e.status === 'shadcn')).toHaveLength(106);
    expect(entries.filter(([, e]) => e.status === 'added')).toHaveLength(23);
  });

  it('derives every target and component key, with three exceptions', () => {
    const exceptions: Record<string, string> = {};
    for (const [key, entry] of entries) {
      expect(entry.target).toBe(`${entry.status}:${key}`);
      if (entry.componentKey !== key.replaceAll('.', '')) exceptions[key] = entry.componentKey;
    }
    expect(exceptions).toEqual({ Calendar: 'AddedCalendar', 'Carousel.Indicators': 'CarouselIndicator', Chart: 'AddedChart' });
    expect(new Set(entries.map(([, e]) => e.componentKey)).size).toBe(129);
  });

  it('gives screen references only to Slot and prop resolution only to DataTable', () => {
    expect(entries.filter(([, e]) => e.screenReferenceProps).map(([k, e]) => [k, e.screenReferenceProps])).toEqual([
      ['Slot', ['screenId']],
    ]);
    expect(entries.filter(([, e]) => e.propResolution).map(([k, e]) => [k, e.propResolution])).toEqual([
      ['DataTable', { grid: 'defer' }],
    ]);
  });

  it.each([
    ['DataTable', ['class', 'style', 'grid', 'state', 'target', 'keyField', 'identity', 'columns']],
    ['Chart.Highlight', ['area', 'points', 'lines', 'bar', 'axis', 'opacity']],
    ['Chart.Tooltip.Root', ['x', 'y', 'xOffset', 'yOffset', 'anchor', 'variant', 'pointerEvents']],
    ['Command.List', ['class', 'style', 'id', 'aria-current', 'aria-label', 'data-variant', 'role', 'title']],
    ['Table.Cell', ['class', 'style', 'colspan']],
  ])('%s props', (key, props) => {
    expect(catalogueEntry(key)?.props).toEqual(props);
  });

  it('keeps prop lists free of repeats and Chart with both class and className', () => {
    for (const [, entry] of entries) expect(new Set(entry.props).size).toBe(entry.props.length);
    expect(catalogueEntry('Chart')?.props).toEqual(expect.arrayContaining(['class', 'className']));
  });

  it('describes stock parts in one line and carries the added entries as given', () => {
    expect(catalogueEntry('Button')?.description).toBe('shadcn button for clickable actions.');
    expect(catalogueEntry('Command.Root')?.description).toBe('shadcn command root for searchable command and combobox patterns.');
    expect(catalogueEntry('Table.Cell')?.description).toBe('shadcn table cell.');
    expect(catalogueEntry('Form.Field')?.description).toMatch(/^shadcn\/formsnap form field/);
    for (const [, e] of entries) if (e.status === 'shadcn') expect(e.description).toMatch(/^shadcn[ /]/);
    expect(catalogueEntry('DataTable')?.uses?.at(-1)).toBe('...');
    expect(catalogueEntry('Chart.Root')?.uses).toEqual(['added:Chart.Root', 'layerchart:Chart']);
    expect(catalogueEntry('Icon')?.codeUses).toBe(2);
    expect(Object.keys(catalogueEntry('MarkdownEditor')?.propDocs ?? {})).toEqual(['preview', 'command']);
    expect(catalogueEntry('Checkbox')?.acceptsChildren).toBe(false);
  });

  it('looks up own catalogue keys only', () => {
    for (const key of ['CardRoot', 'toString', '__proto__', 'card.root', '']) expect(isCatalogueKey(key)).toBe(false);
    expect(catalogueEntry(7)).toBeUndefined();
    expect(screenReferencePropsOf('constructor')).toEqual([]);
    expect(Object.isFrozen(catalogueEntry('Slot')?.props)).toBe(true);
  });
});
