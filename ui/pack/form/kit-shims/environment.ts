// The form library asks the web framework where it runs; this page always
// runs in a browser engine and is never a development or prerender build.
export const browser = typeof window !== 'undefined';
export const dev = false;
export const building = false;
export const version = '';
