// Class merging and prop types shared by every part of the pack.
import { clsx, type ClassValue } from 'clsx';
import { twMerge } from 'tailwind-merge';

/** Joins class values; where two utilities conflict, the later one wins. */
export function cn(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs));
}

/** Props of a part that hands its root element back through a bindable `ref`. */
export type WithElementRef<T, E extends HTMLElement = HTMLElement> = T & { ref?: E | null };

export type { ClassValue };
