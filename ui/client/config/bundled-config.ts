// Screen entries of a configuration compiled into the page build: each is
// made lazy, loaded by file name when a route or an include needs it.

import { isRecord, ownValue, type JsonRecord } from '../base/json-record';
import { entryFileName } from './normalize';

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
