// The host commands the page may send. A name missing here fails in the page
// before anything reaches the host; the host's overlay reader is deliberately
// absent, so the page can never ask for it.

import type { PageState } from '../page/page-state';

export const hostCommandRegistry = Object.freeze({
  clear_runtime_config_cache: 'clear the persisted runtime configuration cache',
  exit_app: 'close the installed desktop application',
  initialize_runtime_data: 'initialise host-owned runtime data',
  query_resource: 'read a host-owned resource by id',
  read_active_config_id: 'read the configuration id selected at process start',
  read_config_json: 'read a JSON settings file from the desktop host',
  read_runtime_config_binary: 'read a binary runtime resource from the host cache',
  read_runtime_config_text: 'read a text runtime resource from the host cache',
  request_service: 'send an HTTP service request through the desktop host',
  run_app_action: 'run a host-owned app action by id',
  write_config_json: 'write a JSON settings file through the desktop host',
  write_runtime_config_binary: 'write a binary runtime resource to the host cache',
  write_runtime_config_text: 'write a text runtime resource to the host cache',
} as const);

export type HostCommand = keyof typeof hostCommandRegistry;

/** Sends a registered command with its argument record, unchanged, to the page's runtime. */
export async function invokeHostCommand(page: Pick<PageState, 'runtime'>, command: string, args?: Record<string, unknown>): Promise<unknown> {
  if (!Object.hasOwn(hostCommandRegistry, command)) throw new Error(`Runtime command "${command}" is not registered.`);
  return page.runtime.invoke(command, args);
}
