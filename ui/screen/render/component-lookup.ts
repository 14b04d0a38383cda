// The renderer's view of the components: the props and resolution modes the
// catalogue gives a key, and the component that draws it. The components
// themselves (the pack's and the widgets') are put together above the
// renderer, where the page is composed, and provided to the drawn tree as a
// context; a tree without one draws no component node.

import { getContext, hasContext, setContext, type Component } from 'svelte';
import { catalogueEntry } from '../layout';
import type { PropCatalogue } from './node-values';

// Components of every prop shape share one lookup.
export type AnyComponent = Component<any>;

/** The component of a catalogue key; undefined for anything else. */
export type ComponentLookup = (key: unknown) => AnyComponent | undefined;

/** The context key under which the page's components are provided. */
export const componentsContextKey: unique symbol = Symbol('components');

const noComponents: ComponentLookup = () => undefined;

/** Provides the page's components to the calling component's tree; call during component set-up. */
export function provideComponents(components: ComponentLookup): ComponentLookup {
  return setContext(componentsContextKey, components);
}

/** The components provided above the calling component, else none; call during component set-up. */
export function readComponents(): ComponentLookup {
  return hasContext(componentsContextKey) ? getContext<ComponentLookup>(componentsContextKey) : noComponents;
}

const noProps: readonly string[] = Object.freeze([]);

export const propCatalogue: PropCatalogue = {
  props: (key) => catalogueEntry(key)?.props ?? noProps,
  resolution: (key, prop) => {
    const modes = catalogueEntry(key)?.propResolution;
    return modes !== undefined && Object.hasOwn(modes, prop) ? modes[prop]! : 'now';
  },
};
