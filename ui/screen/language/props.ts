// How a component's props are treated: "defer" hands the value over as the
// screen wrote it (a grid resolves its own templates), everything else is
// resolved first. The component registry supplies the catalogue's lists and
// modes through this seam.

export type PropResolution = 'now' | 'defer';

export interface PropCatalogue {
  /** The prop list of a catalogue key; empty for an unknown key. */
  catalogueProps(catalogueKey: string): readonly string[];
  /** The mode of one prop; "now" for an unknown key or prop. */
  propResolutionOf(catalogueKey: string, prop: string): PropResolution;
}

/** A prop's mode from a catalogue entry's `propResolution` map: "defer" only when it says so. */
export function propResolutionFrom(propResolution: Readonly<Record<string, unknown>> | undefined, prop: string): PropResolution {
  return propResolution !== undefined && Object.hasOwn(propResolution, prop) && propResolution[prop] === 'defer' ? 'defer' : 'now';
}
