import { getContext, setContext } from 'svelte';
import type { VariantProps } from 'tailwind-variants';
import { tv } from '../utils';

export const toggleVariants = tv({
  base: "inline-flex cursor-pointer items-center justify-center gap-2 rounded-md text-sm font-medium whitespace-nowrap transition-[color,background-color,box-shadow] outline-none hover:bg-muted hover:text-muted-foreground focus-visible:border-ring focus-visible:ring-[3px] focus-visible:ring-ring/40 disabled:pointer-events-none disabled:opacity-50 data-[state=on]:bg-accent data-[state=on]:text-accent-foreground [&_svg]:pointer-events-none [&_svg]:shrink-0 [&_svg:not([class*='size-'])]:size-4",
  variants: {
    variant: {
      default: 'bg-transparent',
      outline: 'border border-input bg-transparent shadow-xs hover:bg-accent hover:text-accent-foreground data-[state=on]:bg-muted',
    },
    size: {
      default: 'h-9 min-w-9 px-2.5',
      sm: 'h-8 min-w-8 px-2',
      lg: 'h-10 min-w-10 px-3',
    },
  },
  defaultVariants: { variant: 'default', size: 'default' },
});

export type ToggleVariant = VariantProps<typeof toggleVariants>['variant'];
export type ToggleSize = VariantProps<typeof toggleVariants>['size'];

type GroupStyle = { variant?: ToggleVariant; size?: ToggleSize };
const styleKey = Symbol('toggle-group-style');

/** The group's look, read by its items unless an item sets its own. */
export function setToggleGroupStyle(style: GroupStyle): void {
  setContext(styleKey, style);
}

export function getToggleGroupStyle(): GroupStyle {
  return getContext<GroupStyle | undefined>(styleKey) ?? {};
}
