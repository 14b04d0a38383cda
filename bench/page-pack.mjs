// Run by bench/bench-page-pack (reports, never asserts):
//   - the page: raw and Brotli size of every embedded file (ui/dist), and of
//     what the first screen loads (index.html, its script and style sheet and
//     the chunks the entry imports statically); the stripped executable;
//   - run-time classes in Chromium: making the CSS for a screen that names 500
//     classes no source names, and handling a screen whose classes are all
//     known already (medians); the first compile of a screen naming 5 new
//     classes, with and without the built sheet's classes ordered among them
//     (interleaved pairs, the compiler's start included).
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, relative } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';

import { launchBrowser, withPage } from '../ui/e2e/support/browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = join(here, '..');
const dist = join(repo, 'ui/dist');
const buildDir = process.argv[2] ?? join(repo, 'build');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
const brotli = (bytes) => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

function filesBelow(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? filesBelow(join(folder, entry.name)) : [join(folder, entry.name)],
  );
}

function sizes(files) {
  let raw = 0;
  let compressed = 0;
  for (const file of files) {
    const bytes = readFileSync(file);
    raw += bytes.length;
    compressed += brotli(bytes);
  }
  return `${kib(raw)} raw, ${kib(compressed)} Brotli (${files.length} files)`;
}

// index.html, what it names, and the chunks its scripts import statically.
function firstScreenFiles() {
  const seen = new Set([join(dist, 'index.html')]);
  const html = readFileSync(join(dist, 'index.html'), 'utf8');
  const pending = [...html.matchAll(/(?:src|href)="\.\/([^"]+)"/g)].map((m) => join(dist, m[1]));
  while (pending.length > 0) {
    const file = pending.pop();
    if (seen.has(file) || !existsSync(file)) continue;
    seen.add(file);
    if (!file.endsWith('.js')) continue;
    const code = readFileSync(file, 'utf8');
    // Static imports only: `import ... from "./x.js"` and `import "./x.js"`, not import().
    for (const match of code.matchAll(/(?:^|[;\n}])\s*import\s*(?:[^'"();]*?from\s*)?["']\.\/([^"']+)["']/g)) {
      pending.push(join(dirname(file), match[1]));
    }
  }
  return [...seen];
}

if (existsSync(join(dist, 'index.html'))) {
  console.log(`page, everything embedded: ${sizes(filesBelow(dist))}`);
  const first = firstScreenFiles();
  console.log(`page, first screen loads: ${sizes(first)}: ${first.map((f) => relative(dist, f)).join(', ')}`);
} else {
  console.log('page: skipped (ui/dist not built)');
}

const executable = join(buildDir, 'quillaron_runtime');
if (existsSync(executable)) {
  const work = mkdtempSync(join(tmpdir(), 'quill-strip-'));
  try {
    const stripped = join(work, 'runtime');
    execFileSync('strip', ['-o', stripped, executable]);
    console.log(`stripped executable with the whole page: ${kib(statSync(stripped).size)} (${(statSync(stripped).size / 1024 / 1024).toFixed(2)} MiB; target at most 4 MiB)`);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
} else {
  console.log(`stripped executable: skipped (${executable} not built)`);
}

// Run-time classes, in Chromium.
const requireFromUi = createRequire(join(repo, 'ui/package.json'));
const { build } = await import(pathToFileURL(requireFromUi.resolve('vite')).href);
const out = mkdtempSync(join(tmpdir(), 'quill-style-bench-'));
try {
  await build({
    configFile: false,
    logLevel: 'error',
    root: here,
    define: { 'process.env.NODE_ENV': '"production"' },
    build: {
      outDir: out,
      emptyOutDir: false,
      target: 'es2022',
      lib: { entry: join(here, 'style-classes-entry.ts'), formats: ['iife'], name: 'styleBench', fileName: () => 'bench.js' },
      rollupOptions: { output: { inlineDynamicImports: true } },
    },
  });
  const script = readFileSync(join(out, 'bench.js'), 'utf8');
  const browser = await launchBrowser();
  try {
    await withPage(browser, async (page) => {
      await page.setContent('<!doctype html><html><head></head><body><div id="probe"></div></body></html>');
      await page.addScriptTag({ content: script });
      const indexHtml = readFileSync(join(dist, 'index.html'), 'utf8');
      const builtList = JSON.parse(indexHtml.match(/id="built-class-names">(.*?)<\/script>/)[1]);
      const builtFamilies = JSON.parse(indexHtml.match(/id="built-class-families">(.*?)<\/script>/)[1]);
      // The demo's first screens: the screen "app" around the splash.
      const demoScreens = ['app', 'splash'].map((id) => JSON.parse(readFileSync(join(repo, `examples/demo/screens/${id}.screen.json`), 'utf8')));
      const theme = readFileSync(join(repo, 'ui/pack/theme/theme.css'), 'utf8');
      const result = await page.evaluate(async ({ builtList, builtFamilies, demoScreens, theme }) => {
        const { collectClassCandidates, createRuntimeClassSheet, createTailwindCompiler, relatedBuiltClasses } = window.__styleBench;
        const hex = (i) => (0x100000 + i * 2654435).toString(16).slice(-6);
        // A screen of 100 nodes naming 500 distinct classes, none of them in any source.
        const screen = (salt) => ({
          layout: {
            type: 'div',
            children: Array.from({ length: 100 }, (_, node) => {
              const i = salt * 1000 + node;
              return {
                type: 'div',
                class: `p-[${i}px] bg-[#${hex(i)}] w-[${i}rem] hover:text-[#${hex(i + 7)}] md:grid-cols-[${i}fr_1fr]`,
              };
            }),
          },
        });
        const initTimes = [];
        for (let run = 0; run < 5; run++) {
          const start = performance.now();
          await createTailwindCompiler();
          initTimes.push(performance.now() - start);
        }
        const newTimes = [];
        const knownTimes = [];
        const collectTimes = [];
        for (let run = 0; run < 11; run++) {
          const buildCss = await createTailwindCompiler();
          const sheet = createRuntimeClassSheet(async () => buildCss);
          const doc = screen(run);
          let start = performance.now();
          await sheet.add(collectClassCandidates(doc));
          document.body.offsetHeight;
          newTimes.push(performance.now() - start);
          const rounds = 200;
          start = performance.now();
          for (let round = 0; round < rounds; round++) await sheet.add(collectClassCandidates(doc));
          knownTimes.push(((performance.now() - start) / rounds) * 1000);
          start = performance.now();
          for (let round = 0; round < rounds; round++) collectClassCandidates(doc);
          collectTimes.push(((performance.now() - start) / rounds) * 1000);
          document.head.querySelectorAll('style').forEach((style) => style.remove());
        }
        const first = { alone: [], withBuilt: [] };
        for (let run = 0; run < 11; run++) {
          for (const mode of run % 2 ? ['withBuilt', 'alone'] : ['alone', 'withBuilt']) {
            const fresh = screen(200 + run * 2 + (mode === 'alone' ? 0 : 1)).layout.children[0].class.split(' ');
            const start = performance.now();
            const sheet = createRuntimeClassSheet(() => createTailwindCompiler(theme), document, () => (mode === 'alone' ? [] : builtList));
            await sheet.add(fresh);
            document.body.offsetHeight;
            first[mode].push(performance.now() - start);
            document.head.querySelectorAll('style').forEach((style) => style.remove());
          }
        }
        // The demo's first cold start: its new classes with every built class,
        // or with those that compete with them and may come after them.
        const built = new Set(builtList);
        const demoFresh = [...collectClassCandidates(demoScreens)].filter((name) => !built.has(name));
        const demo = { all: [], related: [] };
        const compiled = { all: 0, related: 0 };
        for (let run = 0; run < 11; run++) {
          for (const mode of run % 2 ? ['related', 'all'] : ['all', 'related']) {
            let count = 0;
            const load = async () => {
              const buildCss = await createTailwindCompiler(theme);
              return (candidates) => ((count += candidates.length), buildCss(candidates));
            };
            const related = mode === 'related' ? (css) => relatedBuiltClasses(builtFamilies, builtList, css) : undefined;
            const start = performance.now();
            const sheet = createRuntimeClassSheet(load, document, () => builtList, undefined, related);
            await sheet.add(demoFresh);
            document.body.offsetHeight;
            demo[mode].push(performance.now() - start);
            compiled[mode] = count;
            document.head.querySelectorAll('style').forEach((style) => style.remove());
          }
        }
        const probe = screen(99).layout.children[0].class;
        return { initTimes, newTimes, knownTimes, collectTimes, first, demo, compiled, demoFresh: demoFresh.length, classes: collectClassCandidates(screen(0)).size, probe };
      }, { builtList, builtFamilies, demoScreens, theme });
      console.log(
        `run-time classes, Chromium: compiler start ${median(result.initTimes).toFixed(1)} ms (median of 5); ` +
          `a screen naming ${result.classes} new classes ${median(result.newTimes).toFixed(1)} ms to its CSS applied; ` +
          `another screen object naming the same (known) classes ${median(result.knownTimes).toFixed(1)} µs, ` +
          `of which reading its classes ${median(result.collectTimes).toFixed(1)} µs (medians of 11)`,
      );
      const ratios = result.first.withBuilt.map((time, i) => time / result.first.alone[i]);
      console.log(
        `run-time classes, Chromium: first compile of a screen naming 5 new classes ${median(result.first.alone).toFixed(1)} ms alone, ` +
          `${median(result.first.withBuilt).toFixed(1)} ms ordered among the built sheet's ${builtList.length} classes ` +
          `(${median(ratios).toFixed(2)}×, pairs ${Math.min(...ratios).toFixed(2)}–${Math.max(...ratios).toFixed(2)}; ` +
          `first pair ${result.first.alone[0].toFixed(1)} / ${result.first.withBuilt[0].toFixed(1)} ms; medians of 11 interleaved pairs)`,
      );
      const demoRatios = result.demo.related.map((time, i) => time / result.demo.all[i]);
      console.log(
        `run-time classes, Chromium: the demo's first screens (${result.demoFresh} new classes), compiler set-up and first sheet: ` +
          `${median(result.demo.all).toFixed(1)} ms with all ${result.compiled.all} candidates, ` +
          `${median(result.demo.related).toFixed(1)} ms with the ${result.compiled.related} that compete ` +
          `(${median(demoRatios).toFixed(2)}×, pairs ${Math.min(...demoRatios).toFixed(2)}–${Math.max(...demoRatios).toFixed(2)}; medians of 11 interleaved pairs)`,
      );
    });
  } finally {
    await browser.close();
  }
} finally {
  rmSync(out, { recursive: true, force: true });
}
