// Class merging and prop types shared by every part of the pack.
import { clsx, type ClassValue } from 'clsx';
import { twMerge } from 'tailwind-merge';
import { createTV } from 'tailwind-variants/lite';

/** Joins class values; where two utilities conflict, the later one wins. */
export function cn(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs));
}

/**
 * Builds the merger's tables now rather than in the first part drawn (tens of
 * milliseconds in the page's start): the page calls it while it waits on the
 * host. The tables are the merger's own, built once either way.
 */
export function prepareClassMerge(): void {
  twMerge('');
}

/**
 * Variant tables of the pack's parts. Each part hands its variant's classes to
 * cn together with its own, and cn settles their conflicts; merging them in
 * the variant table as well would build a second set of merge tables (tens of
 * milliseconds on the first part drawn) only to do the same work twice. The
 * library's light build only joins classes: its full build carries a copy of
 * the class merger of its own, which the page would load for nothing.
 */
export const tv = createTV();

/** Props of a part that hands its root element back through a bindable `ref`. */
export type WithElementRef<T, E extends HTMLElement = HTMLElement> = T & { ref?: E | null };

export type { ClassValue };
