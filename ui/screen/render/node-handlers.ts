// The handler environment of one node: its context, its action runs and its
// navigation, read fresh at every event.

import { resolveNodeValue } from './node-values';
import type { ShellContext } from './contexts';
import type { HandlerEnvironment } from './node-events';
import { navigateFromNode, runNodeActions, type NodeActionInputs } from './node-actions';

export function nodeHandlerEnvironment(inputs: () => NodeActionInputs, shell: ShellContext | undefined): HandlerEnvironment {
  return {
    context: () => inputs().context,
    resolve: resolveNodeValue,
    runActions: (actions, event) => runNodeActions(actions, event, inputs()),
    navigate: (route) => navigateFromNode(route, shell),
    shell,
    reload: () => globalThis.location?.reload(),
  };
}
