// A recording fetch for unit tests: answers URLs from a table, 404 otherwise.

import { vi } from 'vitest';

export interface FakeFetch {
  requests: string[];
  files: Map<string, string | Uint8Array | Error>;
}

export function stubFetch(files: Record<string, string | Uint8Array | Error> = {}): FakeFetch {
  const fake: FakeFetch = { requests: [], files: new Map(Object.entries(files)) };
  vi.stubGlobal('fetch', async (input: RequestInfo | URL) => {
    // Relative URLs resolve against the page, as in a browser.
    const url = new URL(String(input instanceof Request ? input.url : input), window.location.href).href;
    fake.requests.push(url);
    const body = fake.files.get(url);
    if (body instanceof Error) throw body;
    if (body === undefined) return new Response('not found', { status: 404 });
    return new Response(body as BodyInit, { status: 200 });
  });
  return fake;
}

/** An Image that finishes loading on the next turn (the test DOM never loads images). */
export function stubImage(outcome: 'load' | 'error' = 'load'): void {
  vi.stubGlobal(
    'Image',
    class {
      onload: (() => void) | null = null;
      onerror: (() => void) | null = null;
      set src(_url: string) {
        setTimeout(() => (outcome === 'load' ? this.onload : this.onerror)?.(), 0);
      }
    },
  );
}
