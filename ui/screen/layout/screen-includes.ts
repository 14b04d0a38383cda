// Which other screens a layout includes by id: "screen" nodes, and catalogue
// components whose props name a screen (only "Slot" does).

import { isRecord, ownValue } from '../../client/base/json-record';
import { walkLayout } from '../../client/base/walk-layout';
import { screenReferencePropsOf } from './catalogue';

export interface ScreenInclude {
  id: string;
  params?: Record<string, unknown>;
  path: string;
}

function referencePropsOf(type: unknown): readonly string[] {
  return type === 'screen' ? ['screenId'] : screenReferencePropsOf(type);
}

export function collectScreenIncludes(node: unknown, path = 'layout'): ScreenInclude[] {
  const found: ScreenInclude[] = [];
  walkLayout(node, path, (layoutNode, at) => {
    const props = referencePropsOf(ownValue(layoutNode, 'type'));
    const params = ownValue(layoutNode, 'params');
    for (const prop of props) {
      const id = ownValue(layoutNode, prop);
      if (typeof id !== 'string' || id === '') continue;
      const include: ScreenInclude = { id, path: props.length === 1 ? at : `${at}.${prop}` };
      if (isRecord(params)) include.params = params;
      found.push(include);
    }
  });
  return found;
}
