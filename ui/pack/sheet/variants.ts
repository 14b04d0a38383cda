import type { VariantProps } from 'tailwind-variants';
import { tv } from '../utils';

export const sheetVariants = tv({
  base: 'fixed z-50 flex flex-col gap-4 bg-popover text-popover-foreground shadow-xl outline-none',
  variants: {
    side: {
      top: 'inset-x-0 top-0 h-auto border-b data-[state=open]:animate-slide-in-top',
      bottom: 'inset-x-0 bottom-0 h-auto border-t data-[state=open]:animate-slide-in-bottom',
      left: 'inset-y-0 left-0 h-full w-3/4 border-r data-[state=open]:animate-slide-in-left sm:max-w-sm',
      right: 'inset-y-0 right-0 h-full w-3/4 border-l data-[state=open]:animate-slide-in-right sm:max-w-sm',
    },
  },
  defaultVariants: { side: 'right' },
});

export type SheetSide = VariantProps<typeof sheetVariants>['side'];
