// What a node's events and widgets start: screen-action runs (not awaited),
// grid commands and navigation.

import type { JsonRecord } from '../../client/base/json-record';
import type { AppConfig } from '../../client/base/app-config';
import type { PageState } from '../../client/page/page-state';
import type { EvaluationContext } from '../language';
import { navigateTo, runScreenActions, widgetGridStep, type RuntimeState } from '../runtime';
import type { ShellContext } from './shell-context';
import { consolePrefix } from '../../client/base/page-names';

export interface NodeActionInputs {
  page: PageState;
  config: AppConfig;
  runtimeState: RuntimeState;
  globalRuntimeState: RuntimeState;
  context: EvaluationContext;
}

/** Starts a non-empty action list with the event record; a failure goes to the console and no further. */
export function runNodeActions(actions: readonly unknown[], event: JsonRecord, inputs: NodeActionInputs): void {
  if (actions.length === 0) return;
  runScreenActions(actions, {
    page: inputs.page,
    config: inputs.config,
    runtimeState: inputs.runtimeState,
    globalRuntimeState: inputs.globalRuntimeState,
    params: inputs.context,
    context: { event },
  }).catch((error: unknown) => console.error(`${consolePrefix} screen actions failed:`, error));
}

/**
 * A DataTable's command as one data-grid step, when its props name a grid and
 * a text target. What the widget sends (typed text, rows) is data, never evaluated.
 */
export function sendGridCommand(command: string, extra: JsonRecord, props: JsonRecord, inputs: NodeActionInputs): void {
  if (props.grid === undefined || props.grid === null || typeof props.target !== 'string') return;
  runNodeActions([widgetGridStep(command, props.target, props.grid, extra)], {}, inputs);
}

/** Through the shell when there is one; else onto the browser history and a "popstate". */
export function navigateFromNode(route: string, shell: ShellContext | undefined): void {
  if (shell !== undefined) shell.navigate(route);
  else navigateTo(route);
}
