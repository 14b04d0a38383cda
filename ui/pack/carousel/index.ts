import Content from './CarouselContent.svelte';
import Item from './CarouselItem.svelte';
import Next from './CarouselNext.svelte';
import Previous from './CarouselPrevious.svelte';
import Root from './CarouselRoot.svelte';

export {
  getCarouselContext,
  setCarouselContext,
  type CarouselApi,
  type CarouselContext,
  type CarouselOptions,
  type CarouselOrientation,
  type CarouselPlugins,
} from './context';
export { Content, Item, Next, Previous, Root };
export { Root as Carousel };
