// The component registry: binds every catalogue key to the component that
// draws it, the stock pack's parts and the system's own widgets put together
// here, above the renderer, which is handed the lookup at start-up.
import { componentCatalogue } from '../../screen/layout';
import type { AnyComponent } from '../../screen/render/component-lookup';
import { loadComponentCode, readyComponent } from '../../widgets/lazy/lazy-component';
import { buildRegistryRecords } from './build-records';
import { packComponents } from './pack-components';
import { widgetComponents } from './widget-components';

export { buildRegistryRecords };

/** Component key → component. */
export const componentRegistry: ReadonlyMap<string, AnyComponent> = new Map(
  Object.entries({ ...packComponents, ...widgetComponents }),
);

const componentsByCatalogueKey = buildRegistryRecords(componentCatalogue, componentRegistry);

/** The component of a catalogue key; undefined for anything else (a component key included). */
export function componentForKey(key: unknown): AnyComponent | undefined {
  const component = typeof key === 'string' ? componentsByCatalogueKey.get(key) : undefined;
  return component && readyComponent(component);
}

/** Loads the code of every component that the catalogue keys name and that is not in the entry. */
export function loadCodeForKeys(keys: Iterable<unknown>): Promise<void> {
  const components: AnyComponent[] = [];
  for (const key of keys) {
    const component = typeof key === 'string' ? componentsByCatalogueKey.get(key) : undefined;
    if (component) components.push(component);
  }
  return loadComponentCode(components);
}
