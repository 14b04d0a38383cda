// The component catalogue: every component type a layout may name, with the
// props it accepts. Fixed at build time; validation, the transform, prop
// resolution and the registry all read it, so it is the one list of names.

import { addedDetails, catalogueRows, componentKeyExceptions, type CatalogueRow } from './catalogue-table';

export type CatalogueStatus = 'shadcn' | 'added';
export type PropResolutionMode = 'now' | 'defer';

export interface CatalogueEntry {
  readonly componentKey: string;
  readonly status: CatalogueStatus;
  readonly target: string;
  readonly description: string;
  readonly props: readonly string[];
  readonly propDocs?: Readonly<Record<string, string>>;
  readonly acceptsChildren: boolean;
  readonly codeUses?: number;
  readonly uses?: readonly string[];
  readonly screenReferenceProps?: readonly string[];
  readonly propResolution?: Readonly<Record<string, PropResolutionMode>>;
}

export type ComponentCatalogue = ReadonlyMap<string, CatalogueEntry>;

export const baseProps: readonly string[] = Object.freeze(['class', 'style']);
export const commonProps: readonly string[] = Object.freeze([
  ...baseProps,
  'id',
  'aria-current',
  'aria-label',
  'data-variant',
  'role',
  'title',
]);

/** "Sidebar.MenuSubButton" → "sidebar menu sub button". */
function partWords(key: string): string {
  return key
    .replaceAll('.', ' ')
    .replace(/([a-z])([A-Z])/g, '$1 $2')
    .toLowerCase();
}

function stockDescription(key: string, purpose: string): string {
  const origin = key.startsWith('Form.') ? 'shadcn/formsnap' : 'shadcn';
  return `${origin} ${partWords(key)}${purpose === '' ? '' : ` for ${purpose}`}.`;
}

function buildEntry([key, statusCode, head, extra, children, purpose]: CatalogueRow): CatalogueEntry {
  const status: CatalogueStatus = statusCode === 's' ? 'shadcn' : 'added';
  const headProps = head === 'b' ? baseProps : head === 'c' ? commonProps : [];
  const props = Object.freeze([...headProps, ...(extra === '' ? [] : extra.split(' '))]);
  const details = status === 'added' ? addedDetails[key] : undefined;
  if (status === 'added' && details === undefined) throw new Error(`catalogue: no details for added entry "${key}"`);
  const entry: CatalogueEntry = {
    componentKey: Object.hasOwn(componentKeyExceptions, key) ? componentKeyExceptions[key]! : key.replaceAll('.', ''),
    status,
    target: `${status}:${key}`,
    description: details?.description ?? stockDescription(key, purpose),
    props,
    ...(details?.propDocs && { propDocs: Object.freeze({ ...details.propDocs }) }),
    acceptsChildren: children,
    ...(details?.codeUses !== undefined && { codeUses: details.codeUses }),
    ...(details?.uses && { uses: Object.freeze([...details.uses]) }),
    ...(details?.screenReferenceProps && { screenReferenceProps: Object.freeze([...details.screenReferenceProps]) }),
    ...(details?.propResolution && { propResolution: Object.freeze({ ...details.propResolution }) }),
  };
  return Object.freeze(entry);
}

export const componentCatalogue: ComponentCatalogue = new Map(catalogueRows.map((row) => [row[0], buildEntry(row)]));

// Prop names as sets, for the per-key membership tests of validation and the transform.
const propSets: ReadonlyMap<string, ReadonlySet<string>> = new Map(
  [...componentCatalogue].map(([key, entry]) => [key, new Set(entry.props)]),
);

/** The entry of a catalogue key, or undefined for any other value. */
export function catalogueEntry(key: unknown): CatalogueEntry | undefined {
  return typeof key === 'string' ? componentCatalogue.get(key) : undefined;
}

export function isCatalogueKey(key: unknown): key is string {
  return typeof key === 'string' && componentCatalogue.has(key);
}

/** Whether a catalogue entry accepts a prop; false for unknown keys. */
export function catalogueAcceptsProp(key: string, prop: string): boolean {
  return propSets.get(key)?.has(prop) ?? false;
}

/** The props whose text value names another screen (only Slot's `screenId`). */
export function screenReferencePropsOf(key: unknown): readonly string[] {
  return catalogueEntry(key)?.screenReferenceProps ?? [];
}
