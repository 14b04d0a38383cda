// The recording fake desktop host that the unit tests and the browser tests
// share. It answers runtime files from a table (as the host answers them from
// its overlay and cache), keeps every command it receives (log entries
// included) and rejects with plain strings, as the real bridge does.
//
// installFakeHostRuntime must stay self-contained (no imports, nothing from
// this module's scope): the browser tests hand this very function to the page
// as an init script, which runs it from its source text.

/**
 * Installs the fake as __ORVEX_TEST_RUNTIME__ (and as __fakeHost, for reading
 * its calls from outside the page) and answers it.
 * @param {import('./fake-host-core').FakeHostOptions} [options]
 * @returns {import('./fake-host-core').FakeHostRuntime}
 */
export function installFakeHostRuntime(options = {}) {
  const { files = {}, activeConfigId = null, answers = {}, failures = {} } = options;
  const encode = (text) => Array.from(new TextEncoder().encode(text));
  const decode = (bytes) => new TextDecoder().decode(new Uint8Array(bytes));
  const copy = (value) => (typeof structuredClone === 'function' ? structuredClone(value) : JSON.parse(JSON.stringify(value)));
  const stored = new Map(Object.entries(files));
  const written = new Set();
  const calls = [];

  const answer = (command, args) => {
    if (Object.hasOwn(failures, command)) throw failures[command];
    if (Object.hasOwn(answers, command)) {
      const fixed = answers[command];
      return typeof fixed === 'function' ? fixed(args) : fixed;
    }
    const path = args && typeof args.relativePath === 'string' ? args.relativePath.replace(/^\/+/, '') : '';
    const file = stored.get(path);
    switch (command) {
      case 'read_active_config_id':
        return activeConfigId;
      case 'read_runtime_config_text':
        return file === undefined ? null : typeof file === 'string' ? file : decode(file);
      case 'read_runtime_config_binary':
        return file === undefined ? null : typeof file === 'string' ? encode(file) : file;
      case 'write_runtime_config_text':
      case 'write_runtime_config_binary':
        stored.set(path, args.contents);
        written.add(path);
        return path;
      case 'clear_runtime_config_cache':
        // Only what was written: the overlay's own files stay.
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

  const runtime = {
    isAvailable: () => true,
    invoke: async (command, args) => {
      calls.push({ command, args: args === undefined ? undefined : copy(args) });
      return answer(command, args);
    },
    listen: () => () => {},
  };
  const fake = { calls, files: stored, runtime };
  globalThis.__ORVEX_TEST_RUNTIME__ = runtime;
  globalThis.__fakeHost = fake;
  return fake;
}

const isLog = (call) => call.command === 'run_app_action' && call.args?.actionId === 'log';

/** The commands sent, in order, without the log entries. */
export const commandNames = (calls) => calls.filter((call) => !isLog(call)).map((call) => call.command);

/** The log entries sent, in order. */
export const logEntries = (calls) => calls.filter(isLog).map((call) => call.args.params);
