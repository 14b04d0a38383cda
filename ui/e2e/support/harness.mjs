// Builds the client harness (harness/harness.ts) into one classic script, once
// per process, in a temporary folder that also holds harness/index.html.
//
//   const { dir, source } = await buildHarness();
//   dir: serve it (e.g. mounted at /harness/); source: the script's text, for
//   injecting it into a page that is already open (the desktop host's page).
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';

import { launchBrowser } from './browser.mjs';
import { distDir, fixturesDir } from './paths.mjs';
import { startStaticServer } from './static-server.mjs';

const harnessDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'harness');
let built = null;

async function buildOnce() {
  const dir = mkdtempSync(join(tmpdir(), 'quill-harness-'));
  process.once('exit', () => rmSync(dir, { recursive: true, force: true }));
  await build({
    configFile: false,
    logLevel: 'error',
    root: harnessDir,
    build: {
      outDir: dir,
      emptyOutDir: false,
      target: 'es2022',
      minify: false,
      lib: { entry: join(harnessDir, 'harness.ts'), formats: ['iife'], name: 'quillHarness', fileName: () => 'harness.js' },
      rollupOptions: { output: { inlineDynamicImports: true } },
    },
  });
  copyFileSync(join(harnessDir, 'index.html'), join(dir, 'index.html'));
  return { dir, source: readFileSync(join(dir, 'harness.js'), 'utf8') };
}

export function buildHarness() {
  return (built ??= buildOnce());
}

/**
 * What the client tests share: Chromium and a static server of ui/dist with
 * the harness at /harness/ and the "shop" fixture at /shop/.
 *   const env = await startHarnessEnvironment(); env.server, env.browser; await env.close();
 */
export async function startHarnessEnvironment() {
  const harness = await buildHarness();
  const server = await startStaticServer({ root: distDir, mounts: { '/harness/': harness.dir, '/shop/': join(fixturesDir, 'shop') } });
  const browser = await launchBrowser();
  return {
    server,
    browser,
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}
