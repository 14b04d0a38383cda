// Configuration loading and page start-up (run by bench/bench-page-config;
// reports, never asserts):
//   - parseAppConfig on a large configuration (1,000 routes, 1,000 inline
//     screens with includes, 2,000 actions) and on twice and four times that,
//     in Chromium, beside JSON.parse of the same text in interleaved pairs: the
//     ratio stays flat when the checks grow with the configuration;
//   - in the real desktop host (automation build): time from the session
//     request (exec) until the demo application's configuration is painted,
//     median of 10 runs.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { launchBrowser, withPage } from '../ui/e2e/support/browser.mjs';
import { automationBinary, newSession, repoDir, startDriver } from '../tests/e2e/desktop/webdriver.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Vite lives with the page's packages.
const requireFromUi = createRequire(join(repoDir, 'ui/package.json'));
const { build } = await import(pathToFileURL(requireFromUi.resolve('vite')).href);

async function buildParser(outDir) {
  await build({
    configFile: false,
    logLevel: 'error',
    root: here,
    build: {
      outDir,
      emptyOutDir: false,
      target: 'es2022',
      lib: { entry: join(here, 'page-config-entry.ts'), formats: ['iife'], name: 'pageConfigBench', fileName: () => 'parser.js' },
    },
  });
  return readFileSync(join(outDir, 'parser.js'), 'utf8');
}

/**
 * A large, valid configuration: every inline screen includes the next one and
 * names actions and resources. `scale` multiplies screens, routes, actions and
 * resources alike.
 */
function largeConfig(scale) {
  const nActions = 2000 * scale;
  const nScreens = 1000 * scale;
  const nResources = 100 * scale;
  const actions = Array.from({ length: nActions }, (_, i) => ({ id: `action-${i}`, kind: i % 2 ? 'runtime' : 'navigate', route: '/' }));
  const resources = Array.from({ length: nResources }, (_, i) => ({ id: `resource-${i}` }));
  const screens = Array.from({ length: nScreens }, (_, i) => ({
    id: `screen-${i}`,
    title: `Screen ${i}`,
    layout: {
      type: 'main',
      children: [
        { type: 'h1', child: `Screen ${i}` },
        {
          type: 'button',
          events: { click: { actions: [{ kind: 'run-action', actionId: `action-${(i * 2) % nActions}` }, { kind: 'set-state', key: 'x', value: 1 }] } },
          child: 'Go',
        },
        { type: 'screen', screenId: `screen-${(i + 1) % nScreens}`, params: { source: `resource-${i % nResources}` } },
        { type: 'Slot', name: 'side', screenId: `lazy-${i % 10}` },
        {
          type: 'DataTable',
          data: { source: `resource-${(i + 7) % nResources}` },
          edit: { updateAction: `action-${(i * 2 + 1) % nActions}`, deleteAction: `action-${(i * 3) % nActions}` },
          columns: [{ key: 'name', editor: { optionsSource: { source: `resource-${(i + 3) % nResources}` } } }],
        },
      ],
    },
    effects: [{ kind: 'change', actions: [{ kind: 'load-record', source: { ref: 'source', fallback: `resource-${i % nResources}` } }] }],
  }));
  return {
    app: { name: 'Large', description: 'Benchmark configuration' },
    routes: Array.from({ length: nScreens }, (_, i) => ({ path: i === 0 ? '/' : `/page-${i}`, screenId: `screen-${i}`, auth: i % 3 ? 'required' : 'public' })),
    screens: [...screens, ...Array.from({ length: 10 }, (_, i) => `lazy-${i}.screen.json`), 'config-error.screen.json', 'resource-error.screen.json'],
    actions,
    data: { resources },
  };
}

async function parserInChromium(work) {
  const parser = await buildParser(work);
  const browser = await launchBrowser();
  try {
    await withPage(browser, async (page) => {
      await page.setContent('<!doctype html><title>bench</title>');
      await page.addScriptTag({ content: parser });
      console.log('parseAppConfig against JSON.parse of the same text, Chromium (interleaved pairs, median of 20; 1x = 1,000 routes, 1,000 inline screens, 2,000 actions):');
      // The first pass only warms the engine's compiler.
      for (const [pass, scale] of [1, 1, 2, 4].entries()) {
        const text = JSON.stringify(largeConfig(scale));
        const result = await page.evaluate(([configText, screens]) => {
          const parse = window.__parseAppConfig;
          const parseTimes = [];
          const jsonTimes = [];
          for (let round = 0; round < 21; round++) {
            let begin = performance.now();
            const raw = JSON.parse(configText);
            jsonTimes.push(performance.now() - begin);
            begin = performance.now();
            const config = parse(raw);
            parseTimes.push(performance.now() - begin);
            if (config.screens.length !== screens) throw new Error('unexpected result');
          }
          return { parseTimes: parseTimes.slice(1), jsonTimes: jsonTimes.slice(1) };
        }, [text, 1000 * scale + 12]);
        const parse = median(result.parseTimes);
        const json = median(result.jsonTimes);
        if (pass === 0) continue;
        console.log(`  ${scale}x (${(text.length / 1024).toFixed(0).padStart(5)} KiB): parseAppConfig ${parse.toFixed(2).padStart(8)} ms, ` +
          `JSON.parse ${json.toFixed(2).padStart(7)} ms, ratio ${(parse / json).toFixed(2)} (target at most 2, flat across sizes)`);
      }
    });
  } finally {
    await browser.close();
  }
}

// Wall-clock epoch milliseconds from the session request, which makes the
// driver exec the runtime, until the demo's configuration is on screen: the
// loading surface has no text, so the page's first contentful paint is the
// configured application appearing (when the engine reports no paint entry,
// the moment the title is seen, within one driver round trip).
const shownScript = `
  if (document.title !== 'demo') return null;
  const paint = performance.getEntriesByName('first-contentful-paint')[0];
  return performance.timeOrigin + (paint ? paint.startTime : performance.now());`;

async function startupInHost(work) {
  const demo = join(work, 'demo-app');
  execFileSync(join(repoDir, 'tools/pack-app'), [
    '--runtime', automationBinary, '--config', join(repoDir, 'examples/demo/app.config.json'), '--out', demo,
  ]);
  const dataHome = join(work, 'data');
  const once = async () => {
    const driver = await startDriver({ env: { XDG_DATA_HOME: dataHome } });
    let session;
    try {
      const requested = performance.timeOrigin + performance.now();
      session = await newSession(driver, { binary: demo });
      const deadline = Date.now() + 30_000;
      for (;;) {
        const shownAt = await session.executeSync(shownScript).catch(() => null);
        if (shownAt) return shownAt - requested;
        if (Date.now() > deadline) throw new Error('the demo configuration was never shown');
      }
    } finally {
      await session?.delete().catch(() => {});
      await driver.stop();
    }
  };
  await once(); // warm the file cache
  const times = [];
  for (let i = 0; i < 10; i++) times.push(await once());
  console.log(`desktop host, exec to the demo configuration shown: median ${median(times).toFixed(1)} ms ` +
    `(min ${Math.min(...times).toFixed(1)}, max ${Math.max(...times).toFixed(1)}, 10 runs)`);
}

const work = mkdtempSync(join(tmpdir(), 'quill-bench-page-config-'));
try {
  await parserInChromium(work);
  if (process.env.QUILL_BENCH_PARSER_ONLY) console.log('desktop host: skipped (QUILL_BENCH_PARSER_ONLY)');
  else if (existsSync(automationBinary)) await startupInHost(work);
  else console.log(`desktop host: skipped (${automationBinary} not built; configure with -DQUILLARON_AUTOMATION=ON)`);
} finally {
  rmSync(work, { recursive: true, force: true });
}
