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
//     5 s after exec, warm cache;
//   - the bridge round trip, timed over batches of 100 sequential calls (the
//     page's clock moves in coarse steps, so a single call reads 0): the
//     runtime's `invoke` against a bare reply handler.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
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

// Proportional set size of a process and all its descendants, in KiB.
function treePss(pid) {
  let total = 0;
  const visit = (id) => {
    try {
      const rollup = readFileSync(`/proc/${id}/smaps_rollup`, 'utf8');
      total += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
      for (const task of readdirSync(`/proc/${id}/task`)) {
        const children = readFileSync(`/proc/${id}/task/${task}/children`, 'utf8').trim();
        if (children) for (const child of children.split(/\s+/)) visit(child);
      }
    } catch {
      // the process ended meanwhile
    }
  };
  visit(pid);
  return total;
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

const line = (label, runtime, bare, unit, digits = 1) =>
  console.log(`${label.padEnd(44)} runtime ${runtime.toFixed(digits).padStart(8)} ${unit}, bare window ` +
    `${bare.toFixed(digits).padStart(8)} ${unit}, ratio ${(runtime / bare).toFixed(2)}`);

const work = mkdtempSync(join(tmpdir(), 'quill-bench-desktop-'));
const server = await startStaticServer({ root: join(repoDir, 'ui/dist'), overlay: join(repoDir, 'examples/demo') });
try {
  execFileSync('cmake', ['--build', buildDir, '--target', 'bench_bare_window'], { stdio: 'ignore' });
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
  const memory = await rounds(5, {
    runtime: () => runProbe(demo, { env: { ...shownEnv, QUILLARON_PROBE_STAY: '1' }, last: 'shown', whileUp: atFiveSeconds }),
    bare: () => runProbe(bareBinary, { args: ['--stay'], env: bareEnv, last: 'shown', whileUp: atFiveSeconds }),
  });
  line('whole-tree memory 5 s after exec, PSS (of 5)', median(memory.runtime.map((r) => r.extra)) / 1024,
    median(memory.bare.map((r) => r.extra)) / 1024, 'MiB');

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
