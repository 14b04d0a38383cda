// The utility classes a screen names: every text under a key that holds
// classes (`class`, `className`, `buttonClassName`, `headerClass`, ...),
// however deep it sits in a conditional value, a list or an expression.
// Only candidates: the compiler drops what is not a utility.

const classKey = /(^|[a-z])(class|classname)$/i;
// Quotes and separators around a class inside an expression or a list text.
const edgeNoise = /^[\s'"`,;{}]+|[\s'"`,;{}]+$/g;

function isClassKey(key: string): boolean {
  return classKey.test(key);
}

const noiseChars = new Set([..."'\"`,;{}"]);

function addTokens(text: string, into: Set<string>): void {
  for (const raw of text.split(/\s+/)) {
    const token = noiseChars.has(raw[0]!) || noiseChars.has(raw[raw.length - 1]!) ? raw.replace(edgeNoise, '') : raw;
    // Expressions, templates and operators are not classes.
    if (token === '' || token.startsWith('$') || token.includes('{{') || !/[a-z0-9]/i.test(token)) continue;
    into.add(token);
  }
}

function addAllTexts(value: unknown, into: Set<string>, depth: number): void {
  if (depth > 64) return;
  if (typeof value === 'string') addTokens(value, into);
  else if (Array.isArray(value)) for (const item of value) addAllTexts(item, into, depth + 1);
  else if (value !== null && typeof value === 'object') for (const item of Object.values(value)) addAllTexts(item, into, depth + 1);
}

function walk(value: unknown, into: Set<string>, depth: number): void {
  if (depth > 64 || value === null || typeof value !== 'object') return;
  if (Array.isArray(value)) {
    for (const item of value) walk(item, into, depth + 1);
    return;
  }
  for (const [key, item] of Object.entries(value)) {
    if (isClassKey(key)) addAllTexts(item, into, depth + 1);
    else walk(item, into, depth + 1);
  }
}

/** The class candidates a screen (or a whole configuration) names, each once. */
export function collectClassCandidates(value: unknown): Set<string> {
  const found = new Set<string>();
  walk(value, found, 0);
  return found;
}
