// A screen as the renderer receives it: loaded, resolved and validated. Only
// the members the renderer reads are named; the rest are carried along.

import { isRecord, type JsonRecord } from '../../client/base/json-record';

export interface ScreenDocument extends JsonRecord {
  id?: string;
  title?: unknown;
  layout: JsonRecord;
}

/** A screen object: a record whose `layout` is a record. */
export function isScreenObject(value: unknown): value is ScreenDocument {
  return isRecord(value) && isRecord(value.layout);
}

/** The label that names a screen in resource errors: its `_filename` without ".json", else id + ".screen". */
export function screenOwnerLabel(screen: unknown): string {
  if (isRecord(screen)) {
    const file = screen._filename;
    if (typeof file === 'string' && file !== '') return file.replace(/\.json$/i, '');
    if (typeof screen.id === 'string' && screen.id !== '') return `${screen.id}.screen`;
  }
  return 'unknown.screen';
}
