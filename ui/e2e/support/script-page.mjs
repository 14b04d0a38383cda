// Builds a test-only page folder (an entry script and index.html) with the
// page's own Vite configuration into a temporary folder, once per process:
// <name>.js (one classic script), <name>.css and index.html, plus `source`, a
// script that adds the style sheet and runs the page in a page that is
// already open (the desktop host's page).
//
//   const { dir, source } = await buildScriptPage({ folder: 'render-page', entry: 'render-page.ts', name: 'render' });
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { build } from 'vite';

import { e2eDir, uiDir } from './paths.mjs';

const builds = new Map();

async function buildOnce({ folder, entry, name }) {
  const root = join(e2eDir, folder);
  const dir = mkdtempSync(join(tmpdir(), `quill-${folder}-`));
  process.once('exit', () => rmSync(dir, { recursive: true, force: true }));
  await build({
    configFile: join(uiDir, 'vite.config.ts'),
    logLevel: 'error',
    root,
    define: { 'process.env.NODE_ENV': '"production"' },
    build: {
      outDir: dir,
      emptyOutDir: false,
      target: 'es2022',
      minify: false,
      cssCodeSplit: false,
      lib: {
        entry: join(root, entry),
        formats: ['iife'],
        name: `${name}Page`,
        fileName: () => `${name}.js`,
        cssFileName: name,
      },
      rollupOptions: { output: { inlineDynamicImports: true } },
    },
  });
  copyFileSync(join(root, 'index.html'), join(dir, 'index.html'));
  const css = readFileSync(join(dir, `${name}.css`), 'utf8');
  const js = readFileSync(join(dir, `${name}.js`), 'utf8');
  const addStyle = `(() => { const style = document.createElement('style'); style.textContent = ${JSON.stringify(css)}; document.head.append(style); })();`;
  return { dir, source: `${addStyle}\n${js}` };
}

export function buildScriptPage(options) {
  if (!builds.has(options.folder)) builds.set(options.folder, buildOnce(options));
  return builds.get(options.folder);
}
