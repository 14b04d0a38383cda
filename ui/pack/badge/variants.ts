import type { VariantProps } from 'tailwind-variants';
import { tv } from '../utils';

export const badgeVariants = tv({
  base: 'inline-flex w-fit shrink-0 items-center justify-center gap-1 overflow-hidden whitespace-nowrap rounded-full border px-2.5 py-0.5 text-xs font-medium transition-colors focus-visible:ring-[3px] focus-visible:ring-ring/40 [&>svg]:pointer-events-none [&>svg]:size-3',
  variants: {
    variant: {
      default: 'border-transparent bg-primary text-primary-foreground [a&]:hover:bg-primary/90',
      secondary: 'border-transparent bg-secondary text-secondary-foreground [a&]:hover:bg-secondary/80',
      destructive: 'border-transparent bg-destructive/12 text-destructive dark:bg-destructive/20 [a&]:hover:bg-destructive/20',
      outline: 'border-border text-foreground [a&]:hover:bg-accent',
    },
  },
  defaultVariants: { variant: 'default' },
});

export type BadgeVariant = VariantProps<typeof badgeVariants>['variant'];
