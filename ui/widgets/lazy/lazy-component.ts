// Components whose code the first screen does not need (charts, grids,
// editors and their libraries) stay out of the page's entry script: the
// registry holds a stand-in that imports the real component on first use and
// then draws it with the node's props.
import type { AnyComponent } from '../../screen/render/component-lookup';
import LazyComponent from './LazyComponent.svelte';

export interface LazyLoader {
  readonly name: string;
  /** The component once its module has loaded; null before. */
  loaded(): AnyComponent | null;
  /** Imports the module once; a failed import is tried again next time. */
  load(): Promise<AnyComponent>;
}

export function lazyLoader(name: string, load: () => Promise<AnyComponent>): LazyLoader {
  let component: AnyComponent | null = null;
  let pending: Promise<AnyComponent> | null = null;
  return {
    name,
    loaded: () => component,
    load: () =>
      (pending ??= load().then(
        (loaded) => (component = loaded),
        (error: unknown) => {
          pending = null;
          throw error;
        },
      )),
  };
}

/** A registry component for `pick` of the module `load` imports. */
export function lazyComponent<M>(name: string, load: () => Promise<M>, pick: (module: M) => AnyComponent): AnyComponent {
  const loader = lazyLoader(name, async () => pick(await load()));
  const Lazy: AnyComponent = (anchor, props) => LazyComponent(anchor, { loader, props });
  Object.defineProperty(Lazy, 'name', { value: `Lazy${name}` });
  return Lazy;
}
