// Run by bench/bench-widgets: the widget page (ui/e2e/widget-page) in Chromium
// and in the runtime's own web view. Medians; asserts nothing.
import { existsSync } from 'node:fs';

import { launchBrowser, withPage } from '../ui/e2e/support/browser.mjs';
import { startStaticServer } from '../ui/e2e/support/static-server.mjs';
import { buildWidgetPage } from '../ui/e2e/support/widget-page.mjs';
import { automationBinary, withSession } from '../tests/e2e/desktop/webdriver.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// 10,000 flat rows: ten roots, each the top of a chain of five levels with a
// fan-out that fills the count. Answers [mount ms, expand-click ms].
const treeRun = `
  const rows = [];
  for (let i = 0; i < 10000; i++) {
    const level = i < 10 ? 0 : 1 + (i % 4);
    rows.push({ id: String(i), label: 'Item ' + i, parentId: level === 0 ? '' : String(level === 1 ? i % 10 : i - 1) });
  }
  let begin = performance.now();
  window.__widgets.mount('TreeView', { items: rows, parentIdField: 'parentId' });
  const mounted = performance.now() - begin;
  const first = document.querySelector('[role=treeitem]');
  begin = performance.now();
  first.click();
  window.__widgets.flush();
  const expanded = performance.now() - begin;
  const shown = document.querySelectorAll('[role=treeitem]').length;
  window.__widgets.unmount();
  return [mounted, expanded, shown];`;

const report = (engine, runs) => {
  console.log(
    `${engine}, TreeView of 10,000 flat rows (5 levels): build and first render median ${median(runs.map((r) => r[0])).toFixed(1)} ms, ` +
      `one expand click median ${median(runs.map((r) => r[1])).toFixed(1)} ms (${runs[0][2]} rows shown after it; ${runs.length} runs)`,
  );
};

const dir = await buildWidgetPage();
const server = await startStaticServer({ root: dir });
const browser = await launchBrowser();
try {
  const runs = [];
  for (let run = 0; run < 7; run++) {
    await withPage(browser, async (page) => {
      await page.goto(`${server.origin}/index.html`);
      await page.waitForFunction(() => window.__widgets !== undefined);
      runs.push(await page.evaluate(`(() => { ${treeRun} })()`));
    });
  }
  report('Chromium', runs);

  if (existsSync(automationBinary)) {
    const desktop = [];
    await withSession({}, async (session) => {
      for (let run = 0; run < 5; run++) {
        await session.navigate(`${server.origin}/index.html?run=${run}`);
        await session.waitFor('return window.__widgets !== undefined');
        desktop.push(await session.executeSync(treeRun));
      }
    });
    report('desktop view', desktop);
  } else {
    console.log('desktop view: no automation build, skipped');
  }
} finally {
  await browser.close();
  await server.close();
}
