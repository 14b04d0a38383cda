// References to files under the configuration's "assets/" folder, as screens
// write them ("logo.png", "./logo.png", "/logo.png"), resolved through the
// asset file loader of a page.

import { loadAssetUrl, resolveAssetUrl } from '../../client/files/asset-files';
import type { PageState } from '../../client/page/page-state';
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

/** The asset's URL on the page right now (the loaded file, else its default address); "" for an empty reference. */
export function configAssetUrl(page: PageState, reference: string | null | undefined): string {
  const name = normalizeAssetReference(reference);
  return name === '' ? '' : resolveAssetUrl(page, name);
}

/** The asset's URL once loaded; fails with the loader's error for a missing asset. */
export function loadConfigAssetUrl(page: PageState, reference: string | null | undefined): Promise<string> {
  const name = normalizeAssetReference(reference);
  return name === '' ? Promise.resolve('') : loadAssetUrl(page, name);
}

/** Loads every asset reference of the list together; fails when one of them fails. */
export async function preloadConfigAssets(page: PageState, references: readonly unknown[]): Promise<void> {
  const names = new Set<string>();
  for (const reference of references) {
    if (typeof reference === 'string' && isConfigAssetReference(reference)) names.add(normalizeAssetReference(reference));
  }
  await Promise.all([...names].map((name) => loadAssetUrl(page, name)));
}

// Expressions and texts are evaluated without a page at hand (the language
// takes values, not the page), yet an asset name stands for a URL of the
// page's own: its configuration and the files it loaded. So the one page an
// entry draws names itself here once, and "config-asset:" names and the
// configAsset function resolve against it; with none named they resolve to "".
let assetPage: PageState | null = null;

/** Makes `page` the one whose assets expressions and texts name; the entry calls it once it made its page. */
export function resolveAssetNamesOn(page: PageState | null): void {
  assetPage = page;
}

/** The URL an asset name in an expression or a text stands for; "" when no page was named. */
export function namedAssetUrl(reference: string | null | undefined): string {
  return assetPage === null ? '' : configAssetUrl(assetPage, reference);
}
