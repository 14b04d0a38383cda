// Every variant table of the pack, joined with a part's own classes by cn,
// gives what it gave when the table merged its classes itself; and the light
// build the tables are made with gives exactly the full build's classes.
import { describe, expect, it } from 'vitest';
import { createTV, tv as mergingTv } from 'tailwind-variants';
import { cn } from './utils';
import { badgeVariants } from './badge/variants';
import { buttonVariants } from './button/variants';
import { inputGroupAddonVariants, inputGroupButtonVariants } from './input-group/variants';
import { itemMediaVariants, itemVariants } from './item/variants';
import { sheetVariants } from './sheet/variants';
import { sidebarMenuButtonVariants } from './sidebar/variants';
import { tabsListVariants } from './tabs/variants';
import { toggleVariants } from './toggle-group/variants';

type Table = ((props?: Record<string, unknown>) => string | undefined) & {
  base?: unknown;
  variants?: Record<string, Record<string, unknown>>;
  defaultVariants?: Record<string, unknown>;
  compoundVariants?: unknown[];
};

const tables: Record<string, unknown> = {
  badgeVariants,
  buttonVariants,
  inputGroupAddonVariants,
  inputGroupButtonVariants,
  itemMediaVariants,
  itemVariants,
  sheetVariants,
  sidebarMenuButtonVariants,
  tabsListVariants,
  toggleVariants,
};

// Every choice of every variant, the defaults (undefined) included.
function choices(variants: Record<string, Record<string, unknown>>): Record<string, unknown>[] {
  return Object.entries(variants).reduce<Record<string, unknown>[]>(
    (combos, [name, values]) => combos.flatMap((combo) => [undefined, ...Object.keys(values)].map((value) => ({ ...combo, [name]: value }))),
    [{}],
  );
}

// Classes parts add after their variant's: none, ones that conflict with it, and a part's own long list.
const partClasses = [
  '',
  'p-3 rounded-none bg-transparent text-xs',
  'size-8 select-none',
  'min-w-0 flex-1 shrink-0 rounded-none shadow-none first:rounded-l-md last:rounded-r-md focus:z-10 data-[variant=outline]:border-l-0',
];

// The same table made by the library's full build, merging or not.
function fullBuildTable(own: Table, make: typeof mergingTv): Table {
  return make({
    base: own.base as string,
    variants: own.variants ?? {},
    defaultVariants: (own.defaultVariants ?? {}) as never,
    compoundVariants: (own.compoundVariants ?? []) as never,
  }) as unknown as Table;
}

describe('variant tables', () => {
  it.each(Object.entries(tables))('%s joined by cn matches the self-merging table', (_name, table) => {
    const own = table as Table;
    const merging = fullBuildTable(own, mergingTv);
    const combos = choices(own.variants ?? {});
    expect(combos.length).toBeGreaterThan(1);
    for (const props of combos) {
      for (const extra of partClasses) expect(cn(own(props), extra), JSON.stringify({ props, extra })).toBe(cn(merging(props), extra));
    }
  });

  it.each(Object.entries(tables))('%s gives the full build\'s classes, unmerged, character for character', (_name, table) => {
    const own = table as Table;
    const joining = fullBuildTable(own, createTV({ twMerge: false }));
    for (const props of choices(own.variants ?? {})) {
      for (const className of [undefined, ...partClasses]) {
        const withClass = { ...props, class: className };
        expect(own(withClass), JSON.stringify(withClass)).toBe(joining(withClass));
      }
    }
  });
});
