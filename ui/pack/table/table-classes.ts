// The classes of a table row and cell, in one place: the parts use them, and
// a widget that draws many plain cells as bare elements (a data grid's body)
// gives them the very same look without a part per cell.
import type { ClassValue } from 'clsx';
import { cn } from '../utils';

const rowBase = 'border-b transition-colors hover:bg-muted/50 data-[state=selected]:bg-muted';
const cellBase = 'px-3 py-2.5 align-middle whitespace-nowrap [&:has([role=checkbox])]:pr-0';

/** A row's classes with the caller's merged in (the caller's win a conflict). */
export const tableRowClass = (className?: ClassValue): string => cn(rowBase, className);

/** A cell's classes with the caller's merged in (the caller's win a conflict). */
export const tableCellClass = (className?: ClassValue): string => cn(cellBase, className);
