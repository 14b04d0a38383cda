// Builds the widget page (widget-page/) with the page's own Vite plugins and
// code splitting, once per process, into a temporary folder to be served.
//
//   const dir = await buildWidgetPage();
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { svelte, vitePreprocess } from '@sveltejs/vite-plugin-svelte';
import tailwindcss from '@tailwindcss/vite';
import { build } from 'vite';

import { e2eDir } from './paths.mjs';

let built = null;

async function buildOnce() {
  const dir = mkdtempSync(join(tmpdir(), 'quill-widgets-'));
  process.once('exit', () => rmSync(dir, { recursive: true, force: true }));
  await build({
    configFile: false,
    logLevel: 'error',
    root: join(e2eDir, 'widget-page'),
    base: './',
    plugins: [tailwindcss(), svelte({ configFile: false, preprocess: vitePreprocess() })],
    build: { outDir: dir, emptyOutDir: false, target: 'es2022', assetsDir: 'assets', reportCompressedSize: false },
  });
  return dir;
}

export function buildWidgetPage() {
  return (built ??= buildOnce());
}
