import { describe, expect, it } from 'vitest';
import { componentCatalogue } from '../../screen/layout';
import * as Card from '../../pack/card';
import { propCatalogue } from '../../screen/render/component-lookup';
import { buildRegistryRecords, componentForKey, componentRegistry } from './index';

const { props: catalogueProps, resolution: propResolutionOf } = propCatalogue;

describe('component registry', () => {
  it('holds 129 distinct components, one per component key of the catalogue', () => {
    expect(componentRegistry.size).toBe(129);
    expect(new Set(componentRegistry.values()).size).toBe(129);
    const componentKeys = new Set([...componentCatalogue.values()].map((entry) => entry.componentKey));
    expect(new Set(componentRegistry.keys())).toEqual(componentKeys);
  });

  it('finds a component for every catalogue key', () => {
    for (const [key, entry] of componentCatalogue) {
      expect(componentForKey(key), key).toBe(componentRegistry.get(entry.componentKey));
    }
  });

  it.each([
    ['Card.Root', Card.Root],
    ['CardRoot', undefined],
    ['Calendar', componentRegistry.get('AddedCalendar')],
    ['Carousel.Indicators', componentRegistry.get('CarouselIndicator')],
    ['constructor', undefined],
    [42, undefined],
  ])('componentForKey(%j)', (key, component) => {
    expect(componentForKey(key)).toBe(component);
  });

  it('serves the catalogue prop lists', () => {
    expect(catalogueProps('DataTable')).toEqual(['class', 'style', 'grid', 'state', 'target', 'keyField', 'identity', 'columns']);
    expect(catalogueProps('Chart.Highlight')).toEqual(['area', 'points', 'lines', 'bar', 'axis', 'opacity']);
    expect(catalogueProps('Nope')).toEqual([]);
    expect(catalogueProps('toString')).toEqual([]);
  });

  it.each([
    ['DataTable', 'grid', 'defer'],
    ['DataTable', 'state', 'now'],
    ['Button', 'variant', 'now'],
    ['Nope', 'grid', 'now'],
    ['DataTable', 'hasOwnProperty', 'now'],
  ])('propResolutionOf(%s, %s) is %s', (key, prop, mode) => {
    expect(propResolutionOf(key, prop)).toBe(mode);
  });

  it('refuses to build when a catalogue entry names a component key it lacks', () => {
    const components = new Map(componentRegistry);
    components.delete('SelectItem');
    expect(() => buildRegistryRecords(componentCatalogue, components)).toThrow(
      'Component registry entry "Select.Item" references unknown component key "SelectItem".',
    );
  });
});
