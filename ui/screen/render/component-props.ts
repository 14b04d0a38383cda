// The props a node adds to its component: callbacks for the component events
// it handles, the grid and navigation callbacks of the widgets that need
// them, and the enclosing form's state for the form parts.

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import type { ComponentRenderNode } from '../layout';
import type { ShellContext } from './contexts';
import { navigateFromNode, sendGridCommand, type NodeActionInputs } from './node-actions';
import { componentEventProps, domEventNames, handlerOf, runEventHandler, toEventRecord, type HandlerEnvironment } from './node-events';
import { propCatalogue } from './component-lookup';
import { openStateWriter } from './open-state';

/** Components whose mounting is timed. */
export const timedComponents: ReadonlySet<string> = new Set(['Chart', 'DataTable']);

const formParts: ReadonlySet<string> = new Set(['Form.Field', 'Form.ElementField', 'Form.Fieldset']);

export function hasDomHandler(events: unknown): boolean {
  return domEventNames.some((name) => handlerOf(events, name) !== undefined);
}

export function addedComponentProps(
  node: ComponentRenderNode,
  resolvedProps: () => JsonRecord,
  params: JsonRecord,
  env: HandlerEnvironment,
  inputs: () => NodeActionInputs,
  shell: ShellContext | undefined,
): JsonRecord {
  const added: JsonRecord = {};
  for (const [name, prop] of Object.entries(componentEventProps)) {
    const handler = handlerOf(node.events, name);
    if (handler === undefined) continue;
    added[prop] =
      name === 'checkedChange'
        ? (value: unknown) => runEventHandler(handler, { value, checked: value }, env)
        : (value: unknown) => runEventHandler(handler, toEventRecord(value), env);
  }
  if (propCatalogue.props(node.component).includes('open')) {
    const onOpenChange = openStateWriter(node.props, inputs);
    if (onOpenChange !== undefined) added.onOpenChange = onOpenChange;
  }
  const navigate = (route: string) => navigateFromNode(route, shell);
  if (node.component === 'DataTable') {
    added.onCommand = (command: string, extra: JsonRecord = {}) => sendGridCommand(command, isRecord(extra) ? extra : {}, resolvedProps(), inputs());
    added.onNavigate = navigate;
  } else if (node.component === 'TreeView') {
    added.onNavigate = navigate;
  } else if (formParts.has(node.component) && resolvedProps().form === undefined && params.__form !== undefined) {
    added.form = params.__form;
  }
  return added;
}
