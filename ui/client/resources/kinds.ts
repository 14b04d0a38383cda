// Runtime resources by kind: what a relative path is, and the order in which
// its sources are tried.

export type ResourceSource = 'memory' | 'app-data' | 'remote' | 'bundled' | 'fallback-url';
export type ResourceDataKind = 'json' | 'text' | 'binary' | 'object';

export interface ResourceKind {
  id: string;
  dataKind: ResourceDataKind;
  sourceOrder: readonly ResourceSource[];
  prepare: string;
}

const stored: readonly ResourceSource[] = ['memory', 'app-data', 'remote', 'bundled'];
const storedOrFallback: readonly ResourceSource[] = [...stored, 'fallback-url'];
const memoryOnly: readonly ResourceSource[] = ['memory'];

export const resourceKinds: readonly ResourceKind[] = Object.freeze([
  { id: 'screen', dataKind: 'json', sourceOrder: stored, prepare: 'Attach filename, resolve declared data references, then index by filename and screen id.' },
  { id: 'data', dataKind: 'json', sourceOrder: stored, prepare: 'Use .data.json or *-data.json files, then validate that loaded values are records when referenced by a screen.' },
  {
    id: 'asset',
    dataKind: 'binary',
    sourceOrder: stored,
    prepare: 'Use binary extensions such as .png, .bmp, .ico, .jpg, .webp, .gif and .svg, convert bytes to object URLs, preload images in the browser, and revoke blob URLs on reset.',
  },
  {
    id: 'lucide',
    dataKind: 'text',
    sourceOrder: storedOrFallback,
    prepare: 'Use lucide:* references, normalize icon names, parse SVG text into allowed Lucide node tuples, and reject unsafe tags/attributes.',
  },
  { id: 'runtime-json', dataKind: 'json', sourceOrder: stored, prepare: 'Parse text as JSON before caching.' },
  { id: 'runtime-text', dataKind: 'text', sourceOrder: storedOrFallback, prepare: 'Keep text as-is.' },
  { id: 'runtime-binary', dataKind: 'binary', sourceOrder: stored, prepare: 'Convert runtime bytes to blob URLs and cache bundled URLs directly.' },
  { id: 'render-tree', dataKind: 'object', sourceOrder: memoryOnly, prepare: 'Transform public screen JSON nodes into the internal RenderTree normal form.' },
  { id: 'route', dataKind: 'object', sourceOrder: memoryOnly, prepare: 'Cache dynamic route matches per app config object and path.' },
  { id: 'dependency-preload', dataKind: 'object', sourceOrder: memoryOnly, prepare: 'Remember which screen objects already started dependency preloading.' },
] as const satisfies readonly ResourceKind[]);

export function resourceKind(id: string): ResourceKind {
  return resourceKinds.find((kind) => kind.id === id) ?? resourceKinds[6]!;
}

const imageExtensions = new Set(['avif', 'bmp', 'gif', 'ico', 'jpeg', 'jpg', 'png', 'svg', 'webp']);

/** The kind of a file reference, by its prefix and name. */
export function classifyResourceFile(reference: string): string {
  const name = reference.trim().replaceAll('\\', '/').toLowerCase();
  if (name.startsWith('lucide:')) return 'lucide';
  if (name.endsWith('.screen.json')) return 'screen';
  if (name.endsWith('.data.json') || name.endsWith('-data.json')) return 'data';
  const extension = /\.([a-z0-9]+)$/.exec(name)?.[1];
  if (extension !== undefined && imageExtensions.has(extension)) return 'asset';
  if (name.endsWith('.json')) return 'runtime-json';
  if (name.endsWith('.txt') || name.endsWith('.md') || name.endsWith('.css')) return 'runtime-text';
  return 'runtime-binary';
}

/** The normalised form of a relative path: no leading '/', forward slashes only. */
export function normalizeResourcePath(relativePath: string): string {
  return relativePath.replaceAll('\\', '/').replace(/^\/+/, '');
}

/** The kind of a relative path: by its folder, else by its file name. */
export function resourceKindOfPath(relativePath: string): string {
  const path = normalizeResourcePath(relativePath);
  if (path.startsWith('screens/')) return 'screen';
  if (path.startsWith('data/')) return 'data';
  if (path.startsWith('assets/')) return 'asset';
  return classifyResourceFile(path);
}

// Blobs are made with the type of their extension, so that an image element
// or a CSS url() can tell what they hold (an SVG without its type is not shown).
const mimeTypes: Readonly<Record<string, string>> = Object.freeze({
  avif: 'image/avif',
  bmp: 'image/bmp',
  gif: 'image/gif',
  ico: 'image/x-icon',
  jpeg: 'image/jpeg',
  jpg: 'image/jpeg',
  png: 'image/png',
  svg: 'image/svg+xml',
  webp: 'image/webp',
  json: 'application/json',
  txt: 'text/plain',
  md: 'text/markdown',
  css: 'text/css',
  pdf: 'application/pdf',
  woff: 'font/woff',
  woff2: 'font/woff2',
  ttf: 'font/ttf',
});

/** The MIME type of a file by its extension, or the empty text when unknown. */
export function mimeTypeOfPath(path: string): string {
  const extension = /\.([a-z0-9]+)$/.exec(path.trim().toLowerCase())?.[1];
  return extension !== undefined && Object.hasOwn(mimeTypes, extension) ? mimeTypes[extension]! : '';
}
