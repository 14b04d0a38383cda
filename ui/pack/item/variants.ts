import type { VariantProps } from 'tailwind-variants';
import { tv } from '../utils';

export const itemVariants = tv({
  base: 'group/item flex flex-wrap items-center rounded-lg border border-transparent text-sm outline-none transition-colors duration-100 focus-visible:border-ring focus-visible:ring-[3px] focus-visible:ring-ring/40 [a]:transition-colors [a]:hover:bg-accent/60',
  variants: {
    variant: {
      default: 'bg-transparent',
      outline: 'border-border bg-card',
      muted: 'bg-muted/60',
    },
    size: {
      default: 'gap-4 p-4',
      sm: 'gap-2.5 px-4 py-3',
    },
  },
  defaultVariants: { variant: 'default', size: 'default' },
});

export const itemMediaVariants = tv({
  base: 'flex shrink-0 items-center justify-center gap-2 group-has-[[data-slot=item-description]]/item:translate-y-0.5 group-has-[[data-slot=item-description]]/item:self-start [&_svg]:pointer-events-none',
  variants: {
    variant: {
      default: 'bg-transparent',
      icon: "size-8 rounded-md border bg-muted [&_svg:not([class*='size-'])]:size-4",
      image: 'size-10 overflow-hidden rounded-md [&_img]:size-full [&_img]:object-cover',
    },
  },
  defaultVariants: { variant: 'default' },
});

export type ItemVariant = VariantProps<typeof itemVariants>['variant'];
export type ItemSize = VariantProps<typeof itemVariants>['size'];
export type ItemMediaVariant = VariantProps<typeof itemMediaVariants>['variant'];
