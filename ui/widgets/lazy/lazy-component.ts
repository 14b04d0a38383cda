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

// The loader behind each stand-in, so that a screen's loader can fetch the
// code before the screen draws, and the registry can hand out the real
// component once it is there.
const loaders = new WeakMap<AnyComponent, LazyLoader>();
// Modules already imported, by their import function: the parts of a family
// share one, and once any part has loaded, every part is ready at once.
const modules = new WeakMap<() => Promise<unknown>, unknown>();

/** A registry component for `pick` of the module `load` imports. */
export function lazyComponent<M>(name: string, load: () => Promise<M>, pick: (module: M) => AnyComponent): AnyComponent {
  const own = lazyLoader(name, async () => {
    const module = await load();
    modules.set(load, module);
    return pick(module);
  });
  const loader: LazyLoader = {
    name,
    loaded: () => own.loaded() ?? (modules.has(load) ? pick(modules.get(load) as M) : null),
    load: () => own.load(),
  };
  const Lazy: AnyComponent = (anchor, props) => LazyComponent(anchor, { loader, props });
  Object.defineProperty(Lazy, 'name', { value: `Lazy${name}` });
  loaders.set(Lazy, loader);
  return Lazy;
}

/**
 * The component to draw: for a stand-in whose code has loaded, the real
 * component itself, so the drawn tree is the same as without the stand-in;
 * any other component as it is.
 */
export function readyComponent(component: AnyComponent): AnyComponent {
  return loaders.get(component)?.loaded() ?? component;
}

/** Loads the code of the stand-ins among `components`; never fails (a stand-in shows its own failure when drawn). */
export async function loadComponentCode(components: Iterable<AnyComponent>): Promise<void> {
  const pending: Promise<unknown>[] = [];
  for (const component of new Set(components)) {
    const loader = loaders.get(component);
    if (loader && loader.loaded() === null) pending.push(loader.load());
  }
  await Promise.allSettled(pending);
}
