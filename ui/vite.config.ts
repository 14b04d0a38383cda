import { defineConfig } from 'vitest/config';
import { svelte } from '@sveltejs/vite-plugin-svelte';
import tailwindcss from '@tailwindcss/vite';

// Relative asset URLs: the same build is served from the host's own scheme and
// from any folder of a plain web server.
export default defineConfig({
  base: './',
  plugins: [tailwindcss(), svelte()],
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
    // The suites share the machine with the host's builds and browser tests.
    testTimeout: 20000,
  },
  resolve: process.env.VITEST ? { conditions: ['browser'] } : undefined,
});
