// The configuration assets, icons and components a layout names, so a route
// load can have them (and the components' code) ready before the first render.

import { isRecord, ownValue } from '../../client/base/json-record';
import { walkLayout } from '../../client/base/walk-layout';
import { isLucideReference } from '../../client/icons/icon-name';
import type { PageState } from '../../client/page/page-state';
import { isConfigAssetReference } from '../../screen/language/config-assets';
import { toRenderTree, type LayoutNode, type RenderTreeNode } from '../../screen/layout';

const assetKeys = ['src', 'file', 'image', 'icon'] as const;

const namesAsset = (value: unknown): value is string => typeof value === 'string' && isConfigAssetReference(value);

export function collectAssetReferences(node: unknown): string[] {
  const found: string[] = [];
  walkLayout(node, 'layout', (layoutNode) => {
    for (const key of assetKeys) {
      const value = ownValue(layoutNode, key);
      if (namesAsset(value)) found.push(value);
    }
    const background = ownValue(layoutNode, 'background');
    const file = isRecord(background) ? ownValue(background, 'file') : undefined;
    if (namesAsset(file)) found.push(file);
    const params = ownValue(layoutNode, 'params');
    if (isRecord(params)) {
      for (const value of Object.values(params)) if (namesAsset(value)) found.push(value);
    }
  });
  return found;
}

export function collectIconReferences(node: unknown): string[] {
  const found: string[] = [];
  const add = (value: unknown): void => {
    if (typeof value === 'string' && isLucideReference(value)) found.push(value);
  };
  walkLayout(node, 'layout', (layoutNode) => {
    const type = ownValue(layoutNode, 'type');
    add(ownValue(layoutNode, 'icon'));
    if (type === 'Icon') add(ownValue(layoutNode, 'name'));
    if (type === 'button') add(ownValue(layoutNode, 'icon'));
  });
  return found;
}

/** The code a layout needs before it draws: the components it names and whether it holds a form. */
export interface LayoutCode {
  /** Catalogue keys of the components drawn. */
  components: Set<string>;
  /** A form element is drawn, which needs the form library. */
  form: boolean;
}

/**
 * The code a layout needs, as the renderer will see it: taken from its render
 * tree (made once per node and kept, so the renderer reuses it), which also
 * holds what a DataTable expands into. With `shows`, only what is drawn
 * where the conditions are read that way: a part whose condition does not
 * hold is left out, with all below it. Inside a repeat or a form every
 * condition is taken to hold, as the item's or the form's values are not
 * known here. A layout that cannot be transformed needs nothing here; it
 * fails where it is drawn.
 */
export function collectLayoutCode(page: PageState, layout: unknown, shows?: (when: unknown) => boolean): LayoutCode {
  const code: LayoutCode = { components: new Set(), form: false };
  const walk = (node: RenderTreeNode, unknownScope: boolean): void => {
    if (shows !== undefined && !unknownScope && 'when' in node && !shows(node.when)) return;
    const form = node.kind === 'element' && node.element === 'form';
    if (node.kind === 'component') code.components.add(node.component);
    else if (form) code.form = true;
    if ('children' in node) for (const child of node.children) walk(child, unknownScope || form || node.kind === 'repeat');
  };
  const tree = renderTreeOf(page, layout);
  if (tree) walk(tree, false);
  return code;
}

function renderTreeOf(page: PageState, layout: unknown): RenderTreeNode | null {
  if (!isRecord(layout)) return null;
  try {
    return toRenderTree(page, layout as LayoutNode);
  } catch {
    // reported by the renderer
    return null;
  }
}
