import { defineConfig } from 'vitest/config';
import type { Plugin } from 'vite';
import { svelte } from '@sveltejs/vite-plugin-svelte';
import tailwindcss from '@tailwindcss/vite';
import { fileURLToPath } from 'node:url';
import { readFile } from 'node:fs/promises';
import { classNamesInCss } from './client/styles/css-class-names';
import { builtClassFamiliesId, builtClassListId } from './client/styles/built-classes';
import { familiesOfBuiltClasses } from './client/styles/built-class-families';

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

const textOf = (path: string) => readFile(fileURLToPath(new URL(path, import.meta.url)), 'utf8');

// What each built class sets: the page compiles only the built classes that
// compete with its new ones.
async function familiesOf(names: string[]): Promise<string> {
  const [theme, utilities, packTheme] = await Promise.all([
    textOf('./node_modules/tailwindcss/theme.css'),
    textOf('./node_modules/tailwindcss/utilities.css'),
    textOf('./pack/theme/theme.css'),
  ]);
  return JSON.stringify(await familiesOfBuiltClasses(names, { theme, utilities }, packTheme));
}

// JSON inside <script>: "<" escaped, so no text can close the element.
const jsonElement = (id: string, json: string) => ({
  tag: 'script',
  attrs: { type: 'application/json', id },
  children: json.replace(/</g, '\\u003c'),
  injectTo: 'head' as const,
});

// The run-time class compiler skips classes the built sheet already has.
// Reading them from the sheet's rules at start-up walks thousands of rules on
// the page's critical path; the build lists them in index.html instead, from
// the style sheets index.html links, with their families.
function listBuiltClasses(): Plugin {
  return {
    name: 'quillaron-list-built-classes',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      async handler(html, ctx) {
        const linked = [...html.matchAll(/<link rel="stylesheet"[^>]*href="\.\/([^"]+)"/g)].map((match) => match[1]);
        const names = new Set<string>();
        for (const fileName of linked) {
          const asset = ctx.bundle?.[fileName!];
          if (asset?.type !== 'asset') throw new Error(`the linked style sheet ${fileName} is missing from the build`);
          for (const name of classNamesInCss(String(asset.source))) names.add(name);
        }
        const sorted = [...names].sort();
        return [jsonElement(builtClassListId, JSON.stringify(sorted)), jsonElement(builtClassFamiliesId, await familiesOf(sorted))];
      },
    },
  };
}

// Relative asset URLs: the same build is served from the host's own scheme and
// from any folder of a plain web server.
export default defineConfig({
  base: './',
  plugins: [tailwindcss(), svelte(), preloadBridgeModule(), listBuiltClasses()],
  // Plain ASCII output: the engines then keep the scripts' text at one byte a
  // character (a single character beyond Latin-1 doubles a whole script).
  esbuild: { charset: 'ascii' },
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
