// References to files under the configuration's "assets/" folder, as screens
// write them ("logo.png", "./logo.png", "/logo.png"), resolved through the
// asset file loader.

import { loadAssetUrl, resolveAssetUrl } from '../../client/files/asset-files';
import { classifyResourceFile } from '../../client/resources/kinds';

/** One leading "./" or "/" removed, then trimmed; absent gives "". */
export function normalizeAssetReference(reference: string | null | undefined): string {
  if (typeof reference !== 'string') return '';
  const bare = reference.startsWith('./') ? reference.slice(2) : reference.startsWith('/') ? reference.slice(1) : reference;
  return bare.trim();
}

/** Whether a reference names an image file of the configuration's assets. */
export function isConfigAssetReference(reference: string | null | undefined): boolean {
  const name = normalizeAssetReference(reference);
  return name !== '' && classifyResourceFile(name) === 'asset';
}

/** The asset's URL right now (the loaded file, else its default address); "" for an empty reference. */
export function configAssetUrl(reference: string | null | undefined): string {
  const name = normalizeAssetReference(reference);
  return name === '' ? '' : resolveAssetUrl(name);
}

/** The asset's URL once loaded; fails with the loader's error for a missing asset. */
export function loadConfigAssetUrl(reference: string | null | undefined): Promise<string> {
  const name = normalizeAssetReference(reference);
  return name === '' ? Promise.resolve('') : loadAssetUrl(name);
}

/** Loads every asset reference of the list together; fails when one of them fails. */
export async function preloadConfigAssets(references: readonly unknown[]): Promise<void> {
  const names = new Set<string>();
  for (const reference of references) {
    if (typeof reference === 'string' && isConfigAssetReference(reference)) names.add(normalizeAssetReference(reference));
  }
  await Promise.all([...names].map((name) => loadAssetUrl(name)));
}
