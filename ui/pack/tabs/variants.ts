import type { VariantProps } from 'tailwind-variants';
import { tv } from '../utils';

export const tabsListVariants = tv({
  base: 'group/tabs-list inline-flex w-fit items-center justify-center text-muted-foreground data-[orientation=vertical]:h-auto data-[orientation=vertical]:flex-col',
  variants: {
    variant: {
      default: 'h-9 rounded-lg bg-muted p-[3px]',
      line: 'h-9 gap-1 rounded-none border-b bg-transparent p-0',
    },
  },
  defaultVariants: { variant: 'default' },
});

export type TabsListVariant = VariantProps<typeof tabsListVariants>['variant'];
