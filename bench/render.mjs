// Cost of drawing a screen (run by bench/bench-render; reports, never
// asserts). The screen: a heading with a placeholder, 85 rows of elements with
// placeholders and a button with a click handler, and a repeat of 200 items,
// about 1,000 render nodes. The same DOM written by hand as a Svelte
// component is mounted alternately with it. Then one set-state that changes
// the heading's placeholder, timed until the DOM shows it.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchBrowser, withPage } from '../ui/e2e/support/browser.mjs';
import { buildRenderPage } from '../ui/e2e/support/render-page.mjs';
import { startStaticServer } from '../ui/e2e/support/static-server.mjs';
import { benchScreen } from '../ui/e2e/render-page/bench-screen.mjs';
import { automationBinary, repoDir, withSession } from '../tests/e2e/desktop/webdriver.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const rows = 85;
const items = 200;
// Enough alternating rounds for a median on a machine shared with other work.
const rounds = 21;
const screen = benchScreen(rows, items);

// Runs in the page: alternating first renders, then set-state timings; answers the milliseconds.
const script = (rounds) => `
  const screen = ${JSON.stringify(screen)};
  const generated = [];
  const hand = [];
  let nodes = 0;
  for (let r = 0; r < ${rounds}; r++) {
    generated.push(window.__render.mount(screen, { state: screen.state }));
    nodes = document.querySelectorAll('#render-root *').length;
    hand.push(window.__render.mountHandWritten(${rows}, ${items}));
  }
  window.__render.mount(screen, { state: screen.state });
  const sets = [];
  // Ten set-states per sample: one alone is below the clock's resolution in both engines.
  for (let r = 0; r < ${rounds * 3}; r++) {
    const begin = performance.now();
    for (let k = 0; k < 10; k++) window.__render.setState({ title: 'Title ' + r + '.' + k }, '#bench-title', 'Title ' + r + '.' + k);
    sets.push((performance.now() - begin) / 10);
  }
  window.__render.unmount();
  return { generated, hand, sets, nodes };`;

function report(label, result) {
  const generated = median(result.generated);
  const hand = median(result.hand);
  console.log(`${label}: first render of ${result.nodes} elements (${rows} rows, repeat of ${items}): renderer ${generated.toFixed(1)} ms, hand-written ${hand.toFixed(1)} ms, ratio ${(generated / hand).toFixed(2)} (medians of ${result.generated.length})`);
  console.log(`  one set-state until the DOM shows it: median ${median(result.sets).toFixed(3)} ms over ${result.sets.length} samples of 10`);
}

const page = await buildRenderPage();
const work = mkdtempSync(join(tmpdir(), 'quill-bench-render-'));
try {
  const server = await startStaticServer({ root: page.dir });
  const browser = await launchBrowser();
  try {
    await withPage(browser, async (tab) => {
      await tab.goto(`${server.origin}/index.html`);
      await tab.waitForFunction(() => window.__render !== undefined);
      report('Chromium', await tab.evaluate(`(() => { ${script(rounds)} })()`));
    });
  } finally {
    await browser.close();
    await server.close();
  }

  if (existsSync(automationBinary)) {
    const config = join(work, 'app.config.json');
    writeFileSync(config, JSON.stringify({ appName: 'bench', app: { name: 'Bench' } }));
    const packed = join(work, 'bench-app');
    execFileSync(join(repoDir, 'tools/pack-app'), ['--runtime', automationBinary, '--config', config, '--out', packed]);
    await withSession({ binary: packed, dataHome: join(work, 'data') }, async (session) => {
      await session.waitFor('return !!window.__QUILLARON_BRIDGE__ && document.readyState === "complete"');
      await session.executeSync(`${page.source}\nreturn true;`);
      report('desktop host', await session.executeSync(script(rounds)));
    });
  } else {
    console.log(`desktop host: skipped (${automationBinary} not built; configure with -DQUILLARON_AUTOMATION=ON)`);
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
