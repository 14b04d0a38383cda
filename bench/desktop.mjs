// Start-up time and bridge round trip of the desktop runtime (run by bench/bench-desktop
// under Xvfb). Reports medians and the 99th percentile; asserts nothing.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { automationBinary, withSession } from '../tests/e2e/desktop/webdriver.mjs';

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const median = (values) => quantile(values, 0.5);

// One start: wall-clock milliseconds from exec to the page's first script, as
// reported by the automation build's probe (it exits right after).
function firstScript(dataHome) {
  return new Promise((done, failed) => {
    const started = performance.timeOrigin + performance.now();
    const child = spawn(automationBinary, [], {
      env: { ...process.env, QUILLARON_PROBE_FIRST_SCRIPT: '1', XDG_DATA_HOME: dataHome },
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    let out = '';
    child.stdout.on('data', (chunk) => (out += chunk));
    const timer = setTimeout(() => child.kill('SIGKILL'), 30_000);
    child.on('exit', () => {
      clearTimeout(timer);
      const match = /first-script-at ([0-9.]+)/.exec(out);
      if (match) done(Number(match[1]) - started);
      else failed(new Error(`no first-script report: ${out}`));
    });
  });
}

const dataHome = mkdtempSync(join(tmpdir(), 'quill-bench-'));
try {
  await firstScript(dataHome); // warm the file cache once
  const starts = [];
  for (let i = 0; i < 10; i++) starts.push(await firstScript(dataHome));
  console.log(`exec to first page script: median ${median(starts).toFixed(1)} ms ` +
    `(min ${Math.min(...starts).toFixed(1)}, max ${Math.max(...starts).toFixed(1)}, 10 runs)`);

  await withSession({ dataHome }, async (session) => {
    await session.waitFor('return !!window.__QUILLARON_BRIDGE__ && document.readyState === "complete"');
    const result = await session.executeAsync(
      `const done = arguments[0];
       (async () => {
         const bridge = window.__QUILLARON_BRIDGE__;
         const times = [];
         const begin = performance.now();
         for (let i = 0; i < 1000; i++) {
           const t = performance.now();
           await bridge.invoke('read_config_json', {});
           times.push(performance.now() - t);
         }
         const total = performance.now() - begin;
         // The page's clock may be coarse: find its step.
         let step = 0;
         for (let a = performance.now(), b; !step; ) if ((b = performance.now()) !== a) step = b - a;
         return { times, total, step };
       })().then(done, (error) => done(String(error)));`,
    );
    if (!result || !Array.isArray(result.times)) throw new Error(`bridge benchmark failed: ${result}`);
    console.log(`bridge round trip (read_config_json, 1000 sequential): median ${median(result.times).toFixed(3)} ms, ` +
      `p99 ${quantile(result.times, 0.99).toFixed(3)} ms, mean ${(result.total / 1000).toFixed(3)} ms ` +
      `(page clock step ${result.step.toFixed(3)} ms)`);
  });
} finally {
  rmSync(dataHome, { recursive: true, force: true });
}
