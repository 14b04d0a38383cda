// The recording fake desktop host (test/fake-host-core.js) for the page's
// end-to-end tests: installed with addInitScript as __ORVEX_TEST_RUNTIME__,
// with the files of a fixture folder.
//
//   await installFakeHost(page, { dir, files, activeConfigId, answers, failures });
//   const calls = await hostCalls(page);        // [{ command, args }], in order
//   commandNames(calls)                          // without the log entries
//   logEntries(calls)                            // the LogEntry records
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative, sep } from 'node:path';

import { commandNames, installFakeHostRuntime, logEntries } from '../../test/fake-host-core.js';

export { commandNames, logEntries };

/** Every file below dir by relative path (forward slashes), as bytes. */
export function filesOf(dir) {
  const files = {};
  const walk = (folder) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      const full = join(folder, entry.name);
      if (entry.isDirectory()) walk(full);
      else files[relative(dir, full).split(sep).join('/')] = Array.from(readFileSync(full));
    }
  };
  walk(dir);
  return files;
}

/** files: extra runtime files by relative path, as text or a Buffer. */
export async function installFakeHost(page, { dir, files = {}, activeConfigId = null, answers = {}, failures = {} } = {}) {
  const all = dir ? filesOf(dir) : {};
  for (const [path, content] of Object.entries(files)) all[path] = typeof content === 'string' ? content : Array.from(content);
  await page.addInitScript(installFakeHostRuntime, { files: all, activeConfigId, answers, failures });
}

export const hostCalls = (page) => page.evaluate(() => window.__fakeHost.calls);
