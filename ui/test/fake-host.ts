// The recording fake host (fake-host-core.js) for unit tests: installed as
// __ORVEX_TEST_RUNTIME__, removed again by uninstall.

import { commandNames, installFakeHostRuntime, logEntries, type FakeHostOptions, type HostCall } from './fake-host-core';

export type { FakeHostOptions, HostCall };

export interface FakeHost {
  calls: HostCall[];
  files: Map<string, string | number[]>;
  /** The commands sent, in order, without the log entries. */
  commands(): string[];
  /** The log entries sent, in order. */
  logEntries(): Record<string, unknown>[];
  uninstall(): void;
}

export function installFakeHost(options: FakeHostOptions = {}): FakeHost {
  const { calls, files } = installFakeHostRuntime(options);
  return {
    calls,
    files,
    commands: () => commandNames(calls),
    logEntries: () => logEntries(calls),
    uninstall: () => {
      const scope = globalThis as { __ORVEX_TEST_RUNTIME__?: unknown; __fakeHost?: unknown };
      delete scope.__ORVEX_TEST_RUNTIME__;
      delete scope.__fakeHost;
    },
  };
}
