import type { CatalogueEntry } from '../../screen/layout';
import type { AnyComponent } from '../../screen/render/component-lookup';

/**
 * The component of every catalogue key, in catalogue order. An entry whose
 * component key has no component fails the whole build: the page must not
 * start with a layout vocabulary it cannot draw.
 */
export function buildRegistryRecords(
  catalogue: ReadonlyMap<string, CatalogueEntry>,
  components: ReadonlyMap<string, AnyComponent>,
): ReadonlyMap<string, AnyComponent> {
  const records = new Map<string, AnyComponent>();
  for (const [key, entry] of catalogue) {
    const component = components.get(entry.componentKey);
    if (component === undefined) {
      throw new Error(`Component registry entry "${key}" references unknown component key "${entry.componentKey}".`);
    }
    records.set(key, component);
  }
  return records;
}
