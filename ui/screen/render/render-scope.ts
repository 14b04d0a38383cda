// The scope a node hands its parts and children: the one it was given, with
// its global store settled. An equal scope keeps the object it had, so a
// parent drawn again with the same values does not wake every node below.

import type { NodeRenderScope, RenderScope } from './renderer-props';

export function settleScope(scope: RenderScope, previous: NodeRenderScope | undefined): NodeRenderScope {
  const globalRuntimeState = scope.globalRuntimeState ?? scope.runtimeState;
  if (
    previous !== undefined &&
    previous.page === scope.page &&
    previous.config === scope.config &&
    previous.params === scope.params &&
    previous.runtimeState === scope.runtimeState &&
    previous.globalRuntimeState === globalRuntimeState &&
    previous.screenStack === scope.screenStack
  ) {
    return previous;
  }
  return { page: scope.page, config: scope.config, params: scope.params, runtimeState: scope.runtimeState, globalRuntimeState, screenStack: scope.screenStack };
}

/** The same scope with other params (a repeated item's, a form's children). */
export function withParams<S extends RenderScope>(scope: S, params: RenderScope['params']): S {
  return params === scope.params ? scope : { ...scope, params };
}
