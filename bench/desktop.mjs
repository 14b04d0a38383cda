// The desktop runtime against a bare WebKitGTK window (build/bench_bare_window,
// built only for this benchmark), run by bench/bench-desktop under Xvfb.
// Every comparison runs the programs in interleaved rounds (the order
// rotating every round), so a busy machine slows all alike. Reports medians
// and ratios; asserts nothing.
//
// The runtime runs the demo application packed as `make run` packs it: its
// screens, data, icons and assets are runtime files served by a loopback web
// server (the demo's files over the built page), fetched once into the
// runtime-file cache and read from there afterwards.
//   - exec to the first route screen drawn: the first animation frame after
//     the route's screen rendered (the page's own "screen-frame" debug event)
//     against the bare window's first frame after DOMContentLoaded. "warm":
//     every start after the first (the runtime-file cache holds the demo's
//     files, the page's storage its run-time class sheets); "cold": the first
//     start, in an empty data folder each time, so the files come from the
//     server and the classes from the compiler;
//   - exec to the page's first script: the runtime without a configuration
//     against the bare window (what the shell itself costs before any screen);
//   - memory of the whole process tree (UI, web and network processes, PSS)
//     5 s after exec, warm cache, and the private memory of the web process
//     and of the program itself by kind of mapping;
//   - the page files a start asks for (index.html, the entry script), fetched
//     from the runtime's page scheme and from a plain scheme handler serving
//     the same bytes (build/bench_page_serving);
//   - where a warm and a cold start's time goes, stage by stage, from the
//     page's own clock, and the memory by process;
//   - the bridge round trip, timed over batches of 100 sequential calls (the
//     page's clock moves in coarse steps, so a single call reads 0): the
//     runtime's `invoke` against a bare reply handler.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, readlinkSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { startStaticServer } from '../ui/e2e/support/static-server.mjs';
import { automationBinary, buildDir, repoDir, withSession } from '../tests/e2e/desktop/webdriver.mjs';
import { packApp } from './desktop-app.mjs';

const bareBinary = join(buildDir, 'bench_bare_window');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const now = () => performance.timeOrigin + performance.now();

// Starts `binary` and resolves with its probe lines (name -> ms since exec)
// once `last` has been printed; the child is then left running for `whileUp`
// (called with its pid and the exec moment).
function runProbe(binary, { args = [], env = {}, last, whileUp = async () => {} }) {
  return new Promise((done, failed) => {
    const started = now();
    const child = spawn(binary, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
    let out = '';
    let errors = '';
    child.stderr.on('data', (chunk) => (errors = (errors + chunk).slice(-2000)));
    let settled = false;
    const timer = setTimeout(() => child.kill('SIGKILL'), 60_000);
    child.stdout.on('data', async (chunk) => {
      out += chunk;
      if (settled || !new RegExp(`^${last}-at `, 'm').test(out)) return;
      settled = true;
      const marks = Object.fromEntries([...out.matchAll(/^([\w-]+)-at ([0-9.]+)$/gm)].map((m) => [m[1], Number(m[2]) - started]));
      // The page's own clock readings on the way, as ms since exec.
      const stages = /^marks (.*)$/m.exec(out);
      if (stages) marks.stages = Object.fromEntries(Object.entries(JSON.parse(stages[1])).map(([name, at]) => [name, at - started]));
      try {
        const extra = await whileUp(child.pid, started);
        done({ ...marks, extra });
      } catch (error) {
        failed(error);
      } finally {
        child.kill('SIGTERM');
      }
    });
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      if (!settled) failed(new Error(`${binary}: no ${last} report (exit ${code ?? signal}): ${out}\n${errors}`));
    });
  });
}

// A process's private memory (KiB) by kind of mapping. Unlike PSS it does
// not move with other WebKit programs running on the machine, so it shows
// where the memory goes: anonymous blocks by size (script and DOM heaps,
// compositing and raster buffers), the C heap, compiled code, and the pages
// of the executable and the libraries that only this process touched.
const libraryKinds = [
  ['library: script engine', /javascriptcore/i],
  ['library: WebKit', /webkit/i],
  ['library: graphics', /LLVM|gallium|dri|mesa|swrast/i],
  ['library: other', /^\//],
];
function privateByMapping(pid) {
  const kinds = {};
  const executable = readlinkSync(`/proc/${pid}/exe`);
  let kind = 'other';
  for (const line of readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
    const mapping = /^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \S+\s*(.*)$/.exec(line);
    if (mapping) {
      const [, from, to, perms, name] = mapping;
      const bytes = parseInt(to, 16) - parseInt(from, 16);
      if (name === '[heap]') kind = 'C heap';
      else if (name === '' && perms.includes('x')) kind = 'compiled code';
      else if (name === '') kind = bytes < 1 << 20 ? 'anonymous, blocks < 1 MiB' : 'anonymous, blocks >= 1 MiB';
      else if (name === executable) kind = 'executable';
      else kind = libraryKinds.find(([, pattern]) => pattern.test(name))?.[0] ?? 'other';
      continue;
    }
    const value = /^Private_(?:Clean|Dirty):\s+(\d+)/.exec(line);
    if (value) kinds[kind] = (kinds[kind] ?? 0) + Number(value[1]);
  }
  return kinds;
}

// Proportional set size of a process and all its descendants, in KiB: the
// total and by kind of process (the program itself, WebKit's web and network
// processes), and the private memory of the web process and of the program
// by kind of mapping.
function treePss(pid) {
  let total = 0;
  const privateKinds = { web: {}, program: {} };
  const byProcess = {};
  const visit = (id) => {
    try {
      const rollup = readFileSync(`/proc/${id}/smaps_rollup`, 'utf8');
      const pss = Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
      const name = readFileSync(`/proc/${id}/comm`, 'utf8').trim();
      const kind = /WebProces/.test(name) ? 'web' : /NetworkPr/.test(name) ? 'network' : id === pid ? 'program' : 'other';
      byProcess[kind] = (byProcess[kind] ?? 0) + pss;
      if (Object.hasOwn(privateKinds, kind)) privateKinds[kind] = privateByMapping(id);
      total += pss;
      for (const task of readdirSync(`/proc/${id}/task`)) {
        const children = readFileSync(`/proc/${id}/task/${task}/children`, 'utf8').trim();
        if (children) for (const child of children.split(/\s+/)) visit(child);
      }
    } catch {
      // the process ended meanwhile
    }
  };
  visit(pid);
  return { total, byProcess, privateKinds };
}

// Runs every named program `rounds` times, rotating the order every round;
// answers name -> list of results.
async function rounds(count, programs) {
  const names = Object.keys(programs);
  const results = Object.fromEntries(names.map((name) => [name, []]));
  for (let i = 0; i < count; i++) {
    for (let k = 0; k < names.length; k++) {
      const name = names[(i + k) % names.length];
      results[name].push(await programs[name]());
    }
  }
  return results;
}

const line = (label, runtime, bare, unit, digits = 1, other = 'bare window') =>
  console.log(`${label.padEnd(58)} runtime ${runtime.toFixed(digits).padStart(8)} ${unit}, ${other} ` +
    `${bare.toFixed(digits).padStart(8)} ${unit}, ratio ${(runtime / bare).toFixed(2)}`);

const work = mkdtempSync(join(tmpdir(), 'quill-bench-desktop-'));
const server = await startStaticServer({ root: join(repoDir, 'ui/dist'), overlay: join(repoDir, 'examples/demo') });
try {
  execFileSync('cmake', ['--build', buildDir, '--target', 'bench_bare_window', 'bench_page_serving'], { stdio: 'ignore' });

  // The page files a start asks for, served by the runtime's page scheme and
  // by a plain handler answering the same bytes from memory.
  const indexHtml = readFileSync(join(repoDir, 'ui/dist/index.html'), 'utf8');
  const entryScript = `/${/<script type="module"[^>]* src="\.\/([^"]+)"/.exec(indexHtml)[1]}`;
  const servingPaths = ['/index.html', entryScript];
  const serve = (mode) => new Promise((done, failed) => {
    const child = spawn(join(buildDir, 'bench_page_serving'), [mode, ...servingPaths], { stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    child.stdout.on('data', (chunk) => (out += chunk));
    child.on('exit', () => {
      const match = /^served (.*)$/m.exec(out);
      if (match) done(JSON.parse(match[1]));
      else failed(new Error(`no serving report: ${out}`));
    });
  });
  const servingRounds = Number(process.env.BENCH_SERVING_ROUNDS ?? 9);
  const serving = await rounds(servingRounds, { runtime: () => serve('--runtime'), plain: () => serve('--plain') });
  // First request of each file (what a start waits for), summed; then every further request.
  const firstOf = (runs) => median(runs.map((times) => servingPaths.reduce((sum, path) => sum + times[path][0], 0)));
  const laterOf = (runs, path) => median(runs.flatMap((times) => times[path].slice(1)));
  console.log(`page files, interleaved rounds, median of ${servingRounds} (the runtime's page scheme against a plain handler serving the same bytes):`);
  line('index.html and the entry script, first requests', firstOf(serving.runtime), firstOf(serving.plain), 'ms', 1, 'plain handler');
  for (const path of servingPaths) {
    line(`  ${path.slice(0, 34)}, further requests`, laterOf(serving.runtime, path), laterOf(serving.plain, path), 'ms', 2, 'plain handler');
  }
  const config = JSON.parse(readFileSync(join(repoDir, 'examples/demo/app.config.json'), 'utf8'));
  config.webserver = { ...(config.webserver ?? {}), baseUrl: server.origin };
  const demo = packApp(work, 'demo-app', config);
  const firstScreen = config.routes.find((route) => route.path === config.auth.unauthenticatedRoute).screenId;

  // Warm starts share one data folder, filled by a first start left running
  // until its background loads are done; cold starts get a fresh one each.
  const dataHome = join(work, 'data');
  const coldHome = join(work, 'cold-data');
  const runtimeEnv = { XDG_DATA_HOME: dataHome };
  const bareEnv = { XDG_DATA_HOME: join(work, 'bare-data') };
  const shownEnv = { ...runtimeEnv, QUILLARON_PROBE_SHOWN_SCREEN: firstScreen };

  // Requests the web server answered during each kind of start.
  const served = { warm: 0, cold: 0 };
  const counted = async (kind, start) => {
    const before = server.requests.length;
    const result = await start();
    served[kind] += server.requests.length - before;
    return result;
  };
  const warm = () => counted('warm', () => runProbe(demo, { env: shownEnv, last: 'shown' }));
  const cold = () => counted('cold', () => {
    rmSync(coldHome, { recursive: true, force: true });
    return runProbe(demo, { env: { ...shownEnv, XDG_DATA_HOME: coldHome }, last: 'shown' });
  });
  const bare = () => runProbe(bareBinary, { env: bareEnv, last: 'shown' });

  await runProbe(demo, { env: { ...shownEnv, QUILLARON_PROBE_STAY: '1' }, last: 'shown', whileUp: () => sleep(3000) });
  await bare();

  const count = Number(process.env.BENCH_ROUNDS ?? 15);
  const shown = await rounds(count, { warm, cold, bare });
  const bareShown = median(shown.bare.map((r) => r.shown));
  console.log(`demo packed with the loopback web server ${server.origin}; first route screen "${firstScreen}"`);
  console.log(`interleaved rounds, median of ${count}:`);
  line('exec to first route screen drawn, warm', median(shown.warm.map((r) => r.shown)), bareShown, 'ms');
  line('exec to first route screen drawn, cold', median(shown.cold.map((r) => r.shown)), bareShown, 'ms');
  console.log(`  (requests to the web server per start: cold ${(served.cold / count).toFixed(1)}, warm ${(served.warm / count).toFixed(1)})`);

  // Where a start's time goes: each stage's end, as ms since exec,
  // against the bare window's nearest moment (it has no entry script of its
  // own beyond index.html, no configuration and no screen "app").
  const stage = (runs, name) => median(runs.map((r) => r.stages?.[name] ?? NaN));
  // A start that compiles run-time classes (cold) shows the compiler's
  // stages too; a row the runtime never reached in these starts is left out.
  const stageRows = [
    ['process start until the page request', 'navigation', 'navigation'],
    ['index.html served (its first script runs)', 'html', 'html'],
    ['entry served and run, first mount (DOMContentLoaded)', 'dcl', 'dcl'],
    ['configuration answered by the host', 'mark/configuration-answered', 'dcl'],
    ['configuration read (first route load begins)', 'config', 'dcl'],
    ['class compiler asked for (a screen names a new class)', 'mark/class-compiler-wanted', 'dcl'],
    ['class compiler loaded (its chunk and the theme)', 'mark/class-compiler-loaded', 'dcl'],
    ['class compiler set up', 'mark/class-compiler-ready', 'dcl'],
    ['first class build done (the new classes)', 'mark/class-first-build-done', 'dcl'],
    ['class sheet applied (with competing built classes)', 'mark/class-sheet-applied', 'dcl'],
    ['screen "app" drawn', 'app', 'dcl'],
    ['first route screen loaded (file, code, resources)', `screen:route/load-done/${firstScreen}`, 'dcl'],
    ['first route screen mounted', `screen:render/screen-mounted/${firstScreen}`, 'dcl'],
  ];
  for (const kind of ['warm', 'cold']) {
    console.log(`${kind} start by stage, ms since exec (median):`);
    for (const [label, mine, theirs] of stageRows) {
      const at = stage(shown[kind], mine);
      if (!Number.isNaN(at)) line(`  ${label}`, at, stage(shown.bare, theirs), 'ms');
    }
    line('  first route screen drawn', median(shown[kind].map((r) => r.shown)), bareShown, 'ms');
  }
  const spread = (values) => { const sorted = [...values].sort((a, b) => a - b); return `${sorted[0].toFixed(0)}-${sorted.at(-1).toFixed(0)}`; };
  console.log(`  (spread of the first route screen drawn: runtime warm ${spread(shown.warm.map((r) => r.shown))} ms, ` +
    `cold ${spread(shown.cold.map((r) => r.shown))} ms, bare window ${spread(shown.bare.map((r) => r.shown))} ms)`);

  const first = await rounds(10, {
    runtime: () => runProbe(automationBinary, { env: { ...runtimeEnv, QUILLARON_PROBE_FIRST_SCRIPT: '1' }, last: 'first-script' }),
    bare: () => runProbe(bareBinary, { env: bareEnv, last: 'shown' }),
  });
  line('exec to the first page script (no config)', median(first.runtime.map((r) => r['first-script'])),
    median(first.bare.map((r) => r['first-script'])), 'ms');

  // Whole-tree memory 5 s after exec, the runtime with a warm cache.
  const atFiveSeconds = async (pid, started) => {
    await sleep(Math.max(0, started + 5000 - now()));
    return treePss(pid);
  };
  const memoryRounds = Number(process.env.BENCH_MEMORY_ROUNDS ?? 9);
  const memory = await rounds(memoryRounds, {
    runtime: () => runProbe(demo, { env: { ...shownEnv, QUILLARON_PROBE_STAY: '1' }, last: 'shown', whileUp: atFiveSeconds }),
    bare: () => runProbe(bareBinary, { args: ['--stay'], env: bareEnv, last: 'shown', whileUp: atFiveSeconds }),
  });
  line(`whole-tree memory 5 s after exec, PSS (of ${memoryRounds})`, median(memory.runtime.map((r) => r.extra.total)) / 1024,
    median(memory.bare.map((r) => r.extra.total)) / 1024, 'MiB');
  for (const kind of ['program', 'web', 'network']) {
    line(`  ${kind} process`, median(memory.runtime.map((r) => r.extra.byProcess[kind] ?? 0)) / 1024,
      median(memory.bare.map((r) => r.extra.byProcess[kind] ?? 0)) / 1024, 'MiB');
  }
  for (const process of ['web', 'program']) {
    console.log(`${process} process, private memory by kind of mapping (median):`);
    const of = (r) => r.extra.privateKinds[process];
    const kinds = new Set([...memory.runtime, ...memory.bare].flatMap((r) => Object.keys(of(r))));
    for (const kind of [...kinds].sort()) {
      line(`  ${kind}`, median(memory.runtime.map((r) => of(r)[kind] ?? 0)) / 1024,
        median(memory.bare.map((r) => of(r)[kind] ?? 0)) / 1024, 'MiB');
    }
  }

  // Bridge round trip: 10 batches of 100 sequential calls per run, three runs
  // of each side in alternation; the median over all batches.
  const bareRoundTrips = () => new Promise((done, failed) => {
    const child = spawn(bareBinary, ['--round-trips', '1000'], { env: { ...process.env, ...bareEnv }, stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    child.stdout.on('data', (chunk) => (out += chunk));
    child.on('exit', () => {
      const match = /^batch-ms (.*)$/m.exec(out);
      if (match) done(JSON.parse(match[1]));
      else failed(new Error(`no round-trip report: ${out}`));
    });
  });
  const runtimeRoundTrips = () => withSession({ dataHome }, async (session) => {
    await session.waitFor('return !!window.__QUILLARON_BRIDGE__ && document.readyState === "complete"');
    const batches = await session.executeAsync(
      `const done = arguments[0];
       (async () => {
         const bridge = window.__QUILLARON_BRIDGE__;
         const batches = [];
         for (let b = 0; b < 10; b++) {
           const begin = performance.now();
           for (let i = 0; i < 100; i++) await bridge.invoke('read_config_json', {});
           batches.push((performance.now() - begin) / 100);
         }
         return batches;
       })().then(done, (error) => done(String(error)));`,
    );
    if (!Array.isArray(batches)) throw new Error(`bridge benchmark failed: ${batches}`);
    return batches;
  });
  const trips = await rounds(3, { runtime: runtimeRoundTrips, bare: bareRoundTrips });
  line('bridge round trip, per call (3 x 10 x 100)', median(trips.runtime.flat()), median(trips.bare.flat()), 'ms', 3);
} finally {
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
