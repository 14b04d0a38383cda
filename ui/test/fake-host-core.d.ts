// Types of fake-host-core.js.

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

export interface FakeHostRuntime {
  calls: HostCall[];
  files: Map<string, string | number[]>;
  runtime: { isAvailable(): boolean; invoke(command: string, args?: Record<string, unknown>): Promise<unknown>; listen(): () => void };
}

export function installFakeHostRuntime(options?: FakeHostOptions): FakeHostRuntime;
export function commandNames(calls: HostCall[]): string[];
export function logEntries(calls: HostCall[]): Record<string, unknown>[];
