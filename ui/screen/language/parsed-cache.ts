// Parsed forms of texts that screens repeat on every render (paths,
// expressions). Bounded, because a text may also come from data: a page that
// sees endlessly many distinct texts starts over rather than growing.

const limit = 20_000;

export interface ParsedCache<T> {
  get(text: string): T | undefined;
  set(text: string, parsed: T): void;
}

export function parsedCache<T>(): ParsedCache<T> {
  const entries = new Map<string, T>();
  return {
    get: (text) => entries.get(text),
    set: (text, parsed) => {
      if (entries.size >= limit) entries.clear();
      entries.set(text, parsed);
    },
  };
}
