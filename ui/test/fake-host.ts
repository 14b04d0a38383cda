// A recording host for unit tests: installed as __ORVEX_TEST_RUNTIME__, it
// answers runtime files from a table, keeps every command (log entries too)
// and lets a test choose answers and failures per command.

export interface HostCall {
  command: string;
  args: Record<string, unknown> | undefined;
}

export interface FakeHostOptions {
  /** Runtime files by relative path: text, or bytes for binary files. */
  files?: Record<string, string | number[]>;
  activeConfigId?: string | null;
  /** Fixed answers by command name; a function gets the arguments. */
  answers?: Record<string, unknown>;
  /** Failure texts by command name; the call rejects with the plain text. */
  failures?: Record<string, string>;
}

export interface FakeHost {
  calls: HostCall[];
  files: Map<string, string | number[]>;
  /** The commands sent, in order, without the log entries. */
  commands(): string[];
  /** The log entries sent, in order. */
  logEntries(): Record<string, unknown>[];
  uninstall(): void;
}

const emptyActionResult = { lastInsertId: null, rows: [], rowsAffected: 0 };

export function installFakeHost(options: FakeHostOptions = {}): FakeHost {
  const files = new Map(Object.entries(options.files ?? {}));
  const calls: HostCall[] = [];
  const answer = (command: string, args: Record<string, unknown> | undefined): unknown => {
    if (options.failures && Object.hasOwn(options.failures, command)) throw options.failures[command];
    if (options.answers && Object.hasOwn(options.answers, command)) {
      const fixed = options.answers[command];
      return typeof fixed === 'function' ? fixed(args) : fixed;
    }
    const path = typeof args?.relativePath === 'string' ? args.relativePath : '';
    switch (command) {
      case 'read_active_config_id':
        return options.activeConfigId ?? null;
      case 'read_runtime_config_text': {
        const file = files.get(path);
        return typeof file === 'string' ? file : null;
      }
      case 'read_runtime_config_binary': {
        const file = files.get(path);
        return file === undefined ? null : typeof file === 'string' ? [...new TextEncoder().encode(file)] : file;
      }
      case 'write_runtime_config_text':
      case 'write_runtime_config_binary':
        files.set(path, args?.contents as string | number[]);
        return path;
      case 'run_app_action':
        return emptyActionResult;
      default:
        return null;
    }
  };
  const host = {
    isAvailable: () => true,
    invoke: async (command: string, args?: Record<string, unknown>) => {
      calls.push({ command, args: args === undefined ? undefined : structuredClone(args) });
      return answer(command, args);
    },
  };
  (globalThis as { __ORVEX_TEST_RUNTIME__?: unknown }).__ORVEX_TEST_RUNTIME__ = host;
  const isLog = (call: HostCall): boolean => call.command === 'run_app_action' && call.args?.actionId === 'log';
  return {
    calls,
    files,
    commands: () => calls.filter((call) => !isLog(call)).map((call) => call.command),
    logEntries: () => calls.filter(isLog).map((call) => call.args?.params as Record<string, unknown>),
    uninstall: () => {
      delete (globalThis as { __ORVEX_TEST_RUNTIME__?: unknown }).__ORVEX_TEST_RUNTIME__;
    },
  };
}
