// The fixed page record that the form library reads where a web framework
// would hand it its page store. The page is a plain Vite app, so nothing here
// ever changes: no form state comes from it.

import type { Readable } from 'svelte/store';

export interface PageRecord {
  url: URL;
  params: Record<string, string>;
  route: { id: string | null };
  status: number;
  error: null;
  data: Record<string, unknown>;
  form: null;
  state: Record<string, unknown>;
}

const pageRecord: PageRecord = Object.freeze({
  url: new URL(typeof window !== 'undefined' ? window.location.href : 'http://127.0.0.1/'),
  params: {},
  route: { id: null },
  status: 200,
  error: null,
  data: {},
  form: null,
  state: {},
});

export const pageStoreShim: Readable<PageRecord> = {
  subscribe(listener) {
    listener(pageRecord);
    return () => {};
  },
};
