// The icons the page draws by itself (the grid toolbar's search box, for one),
// as opposed to icons a configuration names. They are built into the page, so
// they draw in both engines, offline and with no web server, and an
// application never has to ship a file for an icon it did not ask for. The
// files go through the same checked parse as configuration icons.

import { ResourceLoadError } from '../errors/resource-load-error';
import type { PageState } from '../page/page-types';
import { cacheIcon, getCachedIcon } from './icon-loader';
import { normalizeIconName } from './icon-name';
import { parseIconShape, type IconShape } from './icon-shape';

const files = import.meta.glob<string>('./page-icons/*.svg', { query: '?raw', import: 'default', eager: true });

/** Icon name → the SVG text built into the page. */
export const pageIconTexts: Readonly<Record<string, string>> = Object.freeze(
  Object.fromEntries(Object.entries(files).map(([path, text]) => [path.replace(/^.*\/|\.svg$/g, ''), text])),
);

/** Where an error says a page icon was looked for. */
export const pageIconLocation = (file: string): string => `page build: icons/${file}`;

/** A page icon's drawable elements; fails with a resource error when the page has no such icon. */
export function loadPageIcon(page: PageState, reference: string): Promise<IconShape | null> {
  const trimmed = reference.trim();
  const name = trimmed.startsWith('lucide:') ? normalizeIconName(trimmed) : null;
  if (name === null) return Promise.resolve(null);
  // Its own key: an icon of the same name that a configuration names is a
  // different file, loaded (or missing) on its own.
  const key = `page:${name}`;
  const cached = getCachedIcon(page, key);
  if (cached) return cached;
  const file = `${name}.svg`;
  const load = (async () => {
    if (!Object.hasOwn(pageIconTexts, name)) {
      throw new ResourceLoadError({ kind: 'icon', resource: trimmed, source: trimmed, attempted: pageIconLocation(file) });
    }
    return parseIconShape(pageIconTexts[name]!, file);
  })();
  load.catch(() => {});
  return cacheIcon(page, key, load);
}
