// Configurations compiled into the page build. The build gathers none, so
// every table is empty; the loaders still ask them, and the configuration
// loader's last step fails with the not-found message below.

import { isRecord, ownValue, type JsonRecord } from './json-record';
import { entryFileName } from './normalize';

/** "/configs/<id>/app.config.json" → the parsed configuration. */
export const bundledConfigModules: Readonly<Record<string, unknown>> = Object.freeze({});
/** "/configs/<id>/screens/<file>" → the parsed screen file. */
export const bundledScreenModules: Readonly<Record<string, unknown>> = Object.freeze({});
/** "/configs/<id>/data/<file>" → the parsed data file. */
export const bundledDataModules: Readonly<Record<string, unknown>> = Object.freeze({});
/** "/configs/<id>/assets/<file>" → a loader of the asset's text. */
export const bundledAssetModules: Readonly<Record<string, () => Promise<string>>> = Object.freeze({});

export const bundledConfigPath = (id: string): string => `/configs/${id}/app.config.json`;
export const bundledScreenPath = (id: string, file: string): string => `/configs/${id}/screens/${file}`;
export const bundledDataPath = (id: string, file: string): string => `/configs/${id}/data/${file}`;
export const bundledAssetPath = (id: string, file: string): string => `/configs/${id}/assets/${file}`;

/** The file name of a screen entry; entries without one cannot be bundled. */
export function screenEntryFile(entry: unknown): string {
  if (typeof entry === 'string') return entry;
  const file = isRecord(entry) ? entryFileName(entry) : undefined;
  if (file !== undefined) return file;
  throw new Error('Bundled application screen entry must be a filename string or an object with a file/path property.');
}

/** A build-time screen entry made lazy: loaded by file name when needed. */
export function bundledScreenEntry(entry: unknown): JsonRecord {
  const file = screenEntryFile(entry);
  const own = isRecord(entry) ? entry : {};
  const id = ownValue(own, 'id');
  return { ...own, _filename: file, id: typeof id === 'string' ? id : removeFirst(file, '.screen.json'), _isLazyLoaded: true };
}

function removeFirst(text: string, part: string): string {
  const at = text.indexOf(part);
  return at < 0 ? text : text.slice(0, at) + text.slice(at + part.length);
}
