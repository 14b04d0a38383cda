// A recording fake desktop host for the page's end-to-end tests. Installed
// with addInitScript as __ORVEX_TEST_RUNTIME__, it answers runtime files from
// a fixture folder (as the host answers them from its overlay and cache),
// keeps every command it receives, log entries included, and rejects with
// plain strings as the real bridge does.
//
//   await installFakeHost(page, { dir, files, activeConfigId, answers, failures });
//   const calls = await hostCalls(page);        // [{ command, args }], in order
//   commandNames(calls)                          // without the log entries
//   logEntries(calls)                            // the LogEntry records
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative, sep } from 'node:path';

/** Every file below dir by relative path (forward slashes), as base64. */
export function filesOf(dir) {
  const files = {};
  const walk = (folder) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      const full = join(folder, entry.name);
      if (entry.isDirectory()) walk(full);
      else files[relative(dir, full).split(sep).join('/')] = readFileSync(full).toString('base64');
    }
  };
  walk(dir);
  return files;
}

// Runs in the page, before any of its scripts.
function fakeHost({ files, activeConfigId, answers, failures }) {
  const bytesOf = (base64) => Array.from(atob(base64), (c) => c.charCodeAt(0));
  const textOf = (bytes) => new TextDecoder().decode(new Uint8Array(bytes));
  const stored = new Map(Object.entries(files).map(([path, base64]) => [path, bytesOf(base64)]));
  const written = new Set();
  const calls = [];
  const answer = (command, args) => {
    if (Object.hasOwn(failures, command)) throw failures[command];
    if (Object.hasOwn(answers, command)) return answers[command];
    const path = args && typeof args.relativePath === 'string' ? args.relativePath.replace(/^\/+/, '') : '';
    switch (command) {
      case 'read_active_config_id':
        return activeConfigId;
      case 'read_runtime_config_text':
        return stored.has(path) ? textOf(stored.get(path)) : null;
      case 'read_runtime_config_binary':
        return stored.has(path) ? stored.get(path) : null;
      case 'write_runtime_config_text':
        stored.set(path, Array.from(new TextEncoder().encode(args.contents)));
        written.add(path);
        return path;
      case 'write_runtime_config_binary':
        stored.set(path, args.contents);
        written.add(path);
        return path;
      case 'clear_runtime_config_cache':
        for (const path of written) stored.delete(path);
        written.clear();
        return null;
      case 'run_app_action':
        return { lastInsertId: null, rows: [], rowsAffected: args && args.actionId === 'log' ? 1 : 0 };
      case 'query_resource':
        return [];
      default:
        return null;
    }
  };
  window.__fakeHost = { calls };
  window.__ORVEX_TEST_RUNTIME__ = {
    isAvailable: () => true,
    invoke: async (command, args) => {
      calls.push({ command, args: args === undefined ? undefined : JSON.parse(JSON.stringify(args)) });
      return answer(command, args);
    },
    listen: () => () => {},
  };
}

/** files: extra runtime files by relative path, as text or a Buffer. */
export async function installFakeHost(page, { dir, files = {}, activeConfigId = null, answers = {}, failures = {} } = {}) {
  const all = dir ? filesOf(dir) : {};
  for (const [path, content] of Object.entries(files)) all[path] = Buffer.from(content).toString('base64');
  await page.addInitScript(fakeHost, { files: all, activeConfigId, answers, failures });
}

export const hostCalls = (page) => page.evaluate(() => window.__fakeHost.calls);

const isLog = (call) => call.command === 'run_app_action' && call.args?.actionId === 'log';

export const commandNames = (calls) => calls.filter((call) => !isLog(call)).map((call) => call.command);

export const logEntries = (calls) => calls.filter(isLog).map((call) => call.args.params);
