import type { CatalogueEntry, PropResolutionMode } from '../../layout';
import type { AnyComponent } from '../../../widgets/placeholders/placeholder';

export interface RegistryRecord {
  readonly component: AnyComponent;
  readonly props: readonly string[];
  readonly propResolution: Readonly<Record<string, PropResolutionMode>>;
}

/**
 * One record per catalogue entry, in catalogue order. An entry whose
 * component key has no component fails the whole build: the page must not
 * start with a layout vocabulary it cannot draw.
 */
export function buildRegistryRecords(
  catalogue: ReadonlyMap<string, CatalogueEntry>,
  components: ReadonlyMap<string, AnyComponent>,
): ReadonlyMap<string, RegistryRecord> {
  const records = new Map<string, RegistryRecord>();
  for (const [key, entry] of catalogue) {
    const component = components.get(entry.componentKey);
    if (component === undefined) {
      throw new Error(`Component registry entry "${key}" references unknown component key "${entry.componentKey}".`);
    }
    records.set(key, Object.freeze({ component, props: entry.props, propResolution: entry.propResolution ?? {} }));
  }
  return records;
}
