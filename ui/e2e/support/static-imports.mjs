// The scripts a built page runs before any lazy import: its entry scripts and
// everything they reach through static imports.
//
//   const files = staticallyReachable(distDir);   // paths below distDir
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const staticImports = (source) =>
  [...source.matchAll(/(?:^|[;}\s])import\s*(?:[\w*{}\s,$]+from\s*)?["'](\.\/[^"']+)["']/g)].map((match) => match[1]);

export function staticallyReachable(dir) {
  const html = readFileSync(join(dir, 'index.html'), 'utf8');
  const queue = [...html.matchAll(/<script[^>]+src="\.\/([^"]+\.js)"/g)].map((match) => match[1]);
  const seen = new Set();
  while (queue.length > 0) {
    const file = queue.shift();
    if (seen.has(file)) continue;
    seen.add(file);
    for (const target of staticImports(readFileSync(join(dir, file), 'utf8'))) queue.push(join(file, '..', target));
  }
  return [...seen];
}

/** Text found only in the rich editor's code: its class names, its views' runtime, its document model. */
export const richEditorMarkers = /milkdown-|__vue_app__|ProseMirror-/;
