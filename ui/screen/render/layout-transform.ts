// The transform steps of the layout renderers, with their debug events and
// the resource error a failed layout raises for its owner.

import { raiseResourceLoadError, ResourceLoadError } from '../../client/errors/resource-load-error';
import { failureText } from '../../client/errors/failure-text';
import type { PageState } from '../../client/page/page-state';
import { toRenderTree, type LayoutNode, type RenderTreeNode } from '../layout';
import { emitDebugLog } from '../runtime';

export function raiseLayoutError(failure: unknown, owner: string): void {
  const error = failure instanceof ResourceLoadError ? failure : new ResourceLoadError({ kind: 'layout', resource: owner, detail: failureText(failure) });
  raiseResourceLoadError(error, 'layout', owner);
}

/** The cached render tree of a screen's layout, timed; null (and a "layout" error) when it fails. */
export function renderTreeOfLayout(page: PageState, node: unknown, owner: string): RenderTreeNode | null {
  const start = performance.now();
  emitDebugLog('screen:layout', 'transform-start', { owner });
  try {
    const tree = toRenderTree(page, node as LayoutNode);
    emitDebugLog('screen:layout', 'transform-done', { owner, elapsedMs: Math.round(performance.now() - start), kind: tree.kind });
    return tree;
  } catch (failure) {
    raiseLayoutError(failure, owner);
    return null;
  }
}
