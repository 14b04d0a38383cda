// One distinct component per widget key that has no widget yet: the registry
// needs a component of its own for every key.
import type { Component } from 'svelte';
import WidgetPlaceholder from './WidgetPlaceholder.svelte';

// Components of every prop shape share one registry.
export type AnyComponent = Component<any>;

export function placeholderFor(widgetKey: string): AnyComponent {
  const Placeholder: AnyComponent = (anchor, props) =>
    WidgetPlaceholder(anchor, {
      widgetKey,
      get class() {
        return typeof props.class === 'string' ? props.class : undefined;
      },
      get style() {
        return typeof props.style === 'string' ? props.style : undefined;
      },
    });
  Object.defineProperty(Placeholder, 'name', { value: `${widgetKey}Placeholder` });
  return Placeholder;
}
