// What the parts of one carousel share: the embla instance once it exists,
// its snap points, the selected one and the scroll functions.
import { getContext, hasContext, setContext } from 'svelte';
import type { EmblaCarouselType, EmblaOptionsType, EmblaPluginType } from 'embla-carousel';

export type CarouselApi = EmblaCarouselType;
export type CarouselOptions = EmblaOptionsType;
export type CarouselPlugins = EmblaPluginType[];
export type CarouselOrientation = 'horizontal' | 'vertical';

export interface CarouselContext {
  readonly api: CarouselApi | undefined;
  readonly orientation: CarouselOrientation;
  readonly options: CarouselOptions;
  readonly plugins: CarouselPlugins;
  readonly scrollSnaps: number[];
  readonly selectedIndex: number;
  readonly canScrollPrev: boolean;
  readonly canScrollNext: boolean;
  scrollPrev(): void;
  scrollNext(): void;
  scrollTo(index: number): void;
  onInit(event: CustomEvent<CarouselApi>): void;
}

const key = Symbol('carousel');

export function setCarouselContext(context: CarouselContext): CarouselContext {
  return setContext(key, context);
}

/** The enclosing carousel; `part` names the caller in the error when there is none. */
export function getCarouselContext(part = '<Carousel.Item/>'): CarouselContext {
  if (!hasContext(key)) throw new Error(`${part} must be used within a <Carousel.Root> component`);
  return getContext<CarouselContext>(key);
}
