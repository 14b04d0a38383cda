import { defineConfig } from 'vitest/config';
import type { Plugin } from 'vite';
import { svelte } from '@sveltejs/vite-plugin-svelte';
import tailwindcss from '@tailwindcss/vite';
import { fileURLToPath } from 'node:url';

// The form library imports the web framework's `$app/*` modules; a plain Vite
// page answers them with small stand-ins.
const kitShim = (name: string) => fileURLToPath(new URL(`./pack/form/kit-shims/${name}.ts`, import.meta.url));
const kitShims = Object.fromEntries(['environment', 'forms', 'navigation', 'stores'].map((name) => [`$app/${name}`, kitShim(name)]));

// The desktop adapter imports the host bridge module lazily, on the first host
// command, so a page in a plain browser never runs it. Inside the host that
// import sits on the start-up path: index.html, the entry, then the bridge,
// then the configuration. A modulepreload link lets the page fetch the bridge
// alongside the entry while it stays a separate, lazily imported module.
function preloadBridgeModule(): Plugin {
  return {
    name: 'quillaron-preload-bridge',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, ctx) {
        const chunk = Object.values(ctx.bundle ?? {}).find(
          (out) => out.type === 'chunk' && out.isDynamicEntry && /\/client\/bridge\/desktop-bridge\.ts$/.test(out.facadeModuleId ?? ''),
        );
        if (!chunk) throw new Error('the desktop bridge chunk is missing from the build');
        return [{ tag: 'link', attrs: { rel: 'modulepreload', crossorigin: true, href: `./${chunk.fileName}` }, injectTo: 'head' }];
      },
    },
  };
}

// Relative asset URLs: the same build is served from the host's own scheme and
// from any folder of a plain web server.
export default defineConfig({
  base: './',
  plugins: [tailwindcss(), svelte(), preloadBridgeModule()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsDir: 'assets',
    target: 'es2022',
  },
  test: {
    environment: 'happy-dom',
    include: ['**/*.test.ts'],
    exclude: ['node_modules/**', 'dist/**', 'e2e/**'],
    setupFiles: ['./test/setup-unit.ts'],
    // Style sheets read as text (the run-time class compiler's input) keep their text.
    css: { include: [/\.css\?raw$/] },
    // The suites share the machine with the host's builds and browser tests.
    testTimeout: 20000,
  },
  resolve: { alias: kitShims, ...(process.env.VITEST ? { conditions: ['browser'] } : {}) },
});
