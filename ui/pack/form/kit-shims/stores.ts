// Framework stores the form library subscribes to: the fixed page record, and
// a navigation that never happens (routing belongs to the app shell).
import { readable } from 'svelte/store';
import { pageStoreShim } from './page-record';

export const page = pageStoreShim;
export const navigating = readable(null);
export const updated = { subscribe: readable(false).subscribe, check: async () => false };
