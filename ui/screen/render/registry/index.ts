// The component registry: binds every catalogue key to the component that
// draws it, built once when the page starts, before anything renders.
import { componentCatalogue, type PropResolutionMode } from '../../layout';
import type { AnyComponent } from '../../../widgets/placeholders/placeholder';
import { buildRegistryRecords, type RegistryRecord } from './build-records';
import { packComponents } from './pack-components';
import { widgetComponents } from './widget-components';

export type { RegistryRecord };
export { buildRegistryRecords };

/** Component key → component. */
export const componentRegistry: ReadonlyMap<string, AnyComponent> = new Map(
  Object.entries({ ...packComponents, ...widgetComponents }),
);

const records = buildRegistryRecords(componentCatalogue, componentRegistry);
const componentsByCatalogueKey: ReadonlyMap<string, AnyComponent> = new Map(
  [...records].map(([key, record]) => [key, record.component]),
);

const noProps: readonly string[] = Object.freeze([]);

/** The component of a catalogue key; undefined for anything else (a component key included). */
export function componentForKey(key: unknown): AnyComponent | undefined {
  return typeof key === 'string' ? componentsByCatalogueKey.get(key) : undefined;
}

/** The props a catalogue key accepts; empty for an unknown key. */
export function catalogueProps(key: unknown): readonly string[] {
  return (typeof key === 'string' && records.get(key)?.props) || noProps;
}

/** How a prop resolves: "defer" hands it over unresolved; "now" otherwise, also for unknown keys. */
export function propResolutionOf(key: unknown, prop: string): PropResolutionMode {
  const modes = typeof key === 'string' ? records.get(key)?.propResolution : undefined;
  return modes !== undefined && Object.hasOwn(modes, prop) ? modes[prop]! : 'now';
}
