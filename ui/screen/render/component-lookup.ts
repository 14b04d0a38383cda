// The renderer's view of the components: the props and resolution modes the
// catalogue gives a key, and the component that draws it. The components
// themselves (the pack's and the widgets') are put together above the
// renderer, where the page is composed, and handed in once before anything
// draws; until then a component node draws nothing.

import type { Component } from 'svelte';
import { catalogueEntry } from '../layout';
import type { PropCatalogue } from './node-values';

// Components of every prop shape share one lookup.
export type AnyComponent = Component<any>;

/** The component of a catalogue key; undefined for anything else. */
export type ComponentLookup = (key: unknown) => AnyComponent | undefined;

let lookup: ComponentLookup = () => undefined;

/** Hands the renderer the page's components; the composer calls it once, at start-up. */
export function installComponents(components: ComponentLookup): void {
  lookup = components;
}

/** The component of a catalogue key; undefined for anything else (a component key included). */
export function componentForKey(key: unknown): AnyComponent | undefined {
  return lookup(key);
}

const noProps: readonly string[] = Object.freeze([]);

export const propCatalogue: PropCatalogue = {
  props: (key) => catalogueEntry(key)?.props ?? noProps,
  resolution: (key, prop) => {
    const modes = catalogueEntry(key)?.propResolution;
    return modes !== undefined && Object.hasOwn(modes, prop) ? modes[prop]! : 'now';
  },
};
