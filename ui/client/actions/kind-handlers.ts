// What each kind of configured action does. Handlers only run the action;
// the caller applies the outcome (messages, stored authentication,
// navigation, follow-ups).

import type { AppActionDefinition, AppActionKind, AppConfig } from '../base/app-config';
import { ownValue, type JsonRecord } from '../base/json-record';
import type { PageState } from '../page/page-state';
import { invokeHostCommand } from '../runtime/commands';
import { runHostAction } from '../runtime/host';
import { runHttpAction } from '../services/http-action';
import type { AppActionOutcome } from './outcome';

export type AppActionHandler = (page: PageState, config: AppConfig, definition: AppActionDefinition, params: JsonRecord) => Promise<AppActionOutcome>;

function requireKind(definition: AppActionDefinition, kind: 'runtime' | 'http' | 'navigate'): void {
  if (definition.kind !== kind) throw new Error(`Action "${definition.id}" is not a ${kind} action.`);
}

interface AndroidBridge {
  exitApp?: unknown;
}

function exitApp(page: PageState): void {
  const android = (globalThis as { OrvexAndroid?: AndroidBridge }).OrvexAndroid;
  if (android && typeof android.exitApp === 'function') {
    (android.exitApp as () => void).call(android);
  } else if (page.store === 'host') {
    // The window may be gone before the answer comes, so nothing waits for it.
    invokeHostCommand(page, 'exit_app').catch(() => {});
  } else {
    window.close();
  }
}

export const appActionHandlers: Readonly<Record<AppActionKind, AppActionHandler>> = Object.freeze({
  async runtime(page, _config, definition, params) {
    requireKind(definition, 'runtime');
    return { action: definition, result: await runHostAction(page, definition.id, params) };
  },
  async http(page, config, definition, params) {
    requireKind(definition, 'http');
    return { action: definition, result: await runHttpAction(page, config, definition, params) };
  },
  async navigate(_page, _config, definition) {
    requireKind(definition, 'navigate');
    const route = ownValue(definition, 'route');
    if (typeof route !== 'string' || route === '') throw new Error(`Action "${definition.id}" is not a navigate action.`);
    return { action: definition, navigate: route };
  },
  async 'local-state'(_page, _config, definition) {
    return { action: definition };
  },
  async exit(page, _config, definition) {
    exitApp(page);
    return { action: definition };
  },
});
