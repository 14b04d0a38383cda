// The configuration assets and icons a layout names, so a route load can
// have them in the caches before the first render.

import { isRecord, ownValue } from '../../client/base/json-record';
import { walkLayout } from '../../client/base/walk-layout';
import { isLucideReference } from '../../client/icons/icon-name';
import { isConfigAssetReference } from '../../screen/language/config-assets';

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
