import Item from './ToggleGroupItem.svelte';
import Root from './ToggleGroupRoot.svelte';

export { toggleVariants, type ToggleSize, type ToggleVariant } from './variants';
export { Item, Root };
export { Root as ToggleGroup };
