// Builds the pack gallery (e2e/pack-gallery) once per process into a
// temporary folder: gallery.js (one classic script), gallery.css and
// index.html, plus `source`, a script that adds the style sheet and runs the
// gallery in a page that is already open (the desktop host's page).
//
//   const { dir, source } = await buildPackGallery();
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { build } from 'vite';

import { e2eDir, uiDir } from './paths.mjs';

const galleryDir = join(e2eDir, 'pack-gallery');
let built = null;

async function buildOnce() {
  const dir = mkdtempSync(join(tmpdir(), 'quill-pack-gallery-'));
  process.once('exit', () => rmSync(dir, { recursive: true, force: true }));
  await build({
    configFile: join(uiDir, 'vite.config.ts'),
    logLevel: 'error',
    root: galleryDir,
    define: { 'process.env.NODE_ENV': '"production"' },
    build: {
      outDir: dir,
      emptyOutDir: false,
      target: 'es2022',
      minify: false,
      cssCodeSplit: false,
      lib: {
        entry: join(galleryDir, 'gallery.ts'),
        formats: ['iife'],
        name: 'packGallery',
        fileName: () => 'gallery.js',
        cssFileName: 'gallery',
      },
      rollupOptions: { output: { inlineDynamicImports: true } },
    },
  });
  copyFileSync(join(galleryDir, 'index.html'), join(dir, 'index.html'));
  const css = readFileSync(join(dir, 'gallery.css'), 'utf8');
  const js = readFileSync(join(dir, 'gallery.js'), 'utf8');
  const addStyle = `(() => { const style = document.createElement('style'); style.textContent = ${JSON.stringify(css)}; document.head.append(style); })();`;
  return { dir, source: `${addStyle}\n${js}` };
}

export function buildPackGallery() {
  return (built ??= buildOnce());
}
