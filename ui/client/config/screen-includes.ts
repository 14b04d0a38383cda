// Which other screens a layout includes by id: "screen" nodes, and catalogue
// components whose props name a screen (only "Slot" does).

import { screenReferencePropsOf } from '../../screen/layout/catalogue';
import { isRecord, ownValue } from './json-record';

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
  collectInto(node, path, found);
  return found;
}

function collectInto(node: unknown, path: string, found: ScreenInclude[]): void {
  if (!isRecord(node)) return;
  const props = referencePropsOf(ownValue(node, 'type'));
  const params = ownValue(node, 'params');
  for (const prop of props) {
    const id = ownValue(node, prop);
    if (typeof id !== 'string' || id === '') continue;
    const include: ScreenInclude = { id, path: props.length === 1 ? path : `${path}.${prop}` };
    if (isRecord(params)) include.params = params;
    found.push(include);
  }
  const children = ownValue(node, 'children');
  if (Array.isArray(children)) {
    children.forEach((child, i) => collectInto(child, `${path}.children[${i}]`, found));
  }
  if (Object.hasOwn(node, 'child')) collectInto(node.child, `${path}.child`, found);
  const items = ownValue(node, 'items');
  if (Array.isArray(items)) {
    items.forEach((item, i) => collectInto(item, `${path}.items[${i}]`, found));
  }
}
