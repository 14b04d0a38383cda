// The desktop runtime against a bare WebKitGTK window (build/bench_bare_window,
// built only for this benchmark), run by bench/bench-desktop under Xvfb.
// Every comparison runs the two programs in interleaved pairs (the order
// swapping every round), so a busy machine slows both alike. Reports medians
// and ratios; asserts nothing.
//   - exec to the page's first script: the runtime without a configuration
//     against the bare window;
//   - exec to the first screen: the runtime packed with the demo application
//     (the first frame after its title is set) against the bare window's first
//     frame;
//   - memory of the whole process tree (UI, web and network processes, PSS)
//     once the first screen is up and settled;
//   - the bridge round trip, timed over batches of 100 sequential calls (the
//     page's clock moves in coarse steps, so a single call reads 0): the
//     runtime's `invoke` against a bare reply handler.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { automationBinary, buildDir, repoDir, withSession } from '../tests/e2e/desktop/webdriver.mjs';

const bareBinary = join(buildDir, 'bench_bare_window');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const now = () => performance.timeOrigin + performance.now();

// Starts `binary` and resolves with its probe lines (name -> epoch ms) once
// `last` has been printed; the child is then left running for `whileUp`.
function runProbe(binary, { args = [], env = {}, last, whileUp = async () => {} }) {
  return new Promise((done, failed) => {
    const started = now();
    const child = spawn(binary, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'ignore'] });
    let out = '';
    let settled = false;
    const timer = setTimeout(() => child.kill('SIGKILL'), 60_000);
    child.stdout.on('data', async (chunk) => {
      out += chunk;
      if (settled || !new RegExp(`^${last}-at `, 'm').test(out)) return;
      settled = true;
      const marks = Object.fromEntries([...out.matchAll(/^([\w-]+)-at ([0-9.]+)$/gm)].map((m) => [m[1], Number(m[2]) - started]));
      try {
        const extra = await whileUp(child.pid);
        done({ ...marks, extra });
      } catch (error) {
        failed(error);
      } finally {
        child.kill('SIGTERM');
      }
    });
    child.on('exit', () => {
      clearTimeout(timer);
      if (!settled) failed(new Error(`${binary}: no ${last} report: ${out}`));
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

// Runs `a` and `b` `rounds` times in pairs, swapping the order every round.
async function pairs(rounds, a, b) {
  const results = { a: [], b: [] };
  for (let i = 0; i < rounds; i++) {
    for (const which of i % 2 ? ['b', 'a'] : ['a', 'b']) results[which].push(await (which === 'a' ? a() : b()));
  }
  return results;
}

const line = (label, runtime, bare, unit, digits = 1) =>
  console.log(`${label.padEnd(40)} runtime ${runtime.toFixed(digits).padStart(8)} ${unit}, bare window ` +
    `${bare.toFixed(digits).padStart(8)} ${unit}, ratio ${(runtime / bare).toFixed(2)}`);

const work = mkdtempSync(join(tmpdir(), 'quill-bench-desktop-'));
try {
  execFileSync('cmake', ['--build', buildDir, '--target', 'bench_bare_window'], { stdio: 'ignore' });
  const demo = join(work, 'demo-app');
  execFileSync(join(repoDir, 'tools/pack-app'), [
    '--runtime', automationBinary, '--config', join(repoDir, 'examples/demo/app.config.json'), '--out', demo,
  ]);
  const dataHome = join(work, 'data');
  const runtimeEnv = { XDG_DATA_HOME: dataHome };
  const bareEnv = { XDG_DATA_HOME: join(work, 'bare-data') };

  // Warm the file cache once for each program.
  await runProbe(demo, { env: { ...runtimeEnv, QUILLARON_PROBE_SHOWN_TITLE: 'demo' }, last: 'shown' });
  await runProbe(bareBinary, { env: bareEnv, last: 'shown' });

  const rounds = 10;
  const first = await pairs(
    rounds,
    () => runProbe(automationBinary, { env: { ...runtimeEnv, QUILLARON_PROBE_FIRST_SCRIPT: '1' }, last: 'first-script' }),
    () => runProbe(bareBinary, { env: bareEnv, last: 'shown' }),
  );
  console.log(`interleaved pairs, median of ${rounds}:`);
  line('exec to the first page script', median(first.a.map((r) => r['first-script'])), median(first.b.map((r) => r['first-script'])), 'ms');

  const shown = await pairs(
    rounds,
    () => runProbe(demo, { env: { ...runtimeEnv, QUILLARON_PROBE_SHOWN_TITLE: 'demo' }, last: 'shown' }),
    () => runProbe(bareBinary, { env: bareEnv, last: 'shown' }),
  );
  line('exec to the first screen (demo)', median(shown.a.map((r) => r.shown)), median(shown.b.map((r) => r.shown)), 'ms');

  const settle = async (pid) => {
    await sleep(2000);
    return treePss(pid);
  };
  const memory = await pairs(
    5,
    () => runProbe(demo, {
      env: { ...runtimeEnv, QUILLARON_PROBE_SHOWN_TITLE: 'demo', QUILLARON_PROBE_STAY: '1' }, last: 'shown', whileUp: settle,
    }),
    () => runProbe(bareBinary, { args: ['--stay'], env: bareEnv, last: 'shown', whileUp: settle }),
  );
  line('whole-tree memory, PSS (median of 5)', median(memory.a.map((r) => r.extra)) / 1024,
    median(memory.b.map((r) => r.extra)) / 1024, 'MiB');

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
  const trips = await pairs(3, runtimeRoundTrips, bareRoundTrips);
  const runtimeBatches = trips.a.flat();
  const bareBatches = trips.b.flat();
  line('bridge round trip, per call (3 x 10 x 100)', median(runtimeBatches), median(bareBatches), 'ms', 3);
} finally {
  rmSync(work, { recursive: true, force: true });
}
