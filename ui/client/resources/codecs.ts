// The three runtime-resource codecs, side by side: everything in which
// loading a JSON, a text or a binary file differs. The walk itself is
// load-walk.ts.
//
//                     JSON                   text                      binary
//   memory            values, any entry      values, text entries      object URLs
//   stored copy       text that parses       non-empty text            non-empty bytes
//   fetched copy      text that parses       any text                  non-empty bytes
//   failed keep       skips the server       fails the load            fails the load
//   page build        a producer's value     a producer's text         a build-time URL, remembered even when empty
//   fallback URL      -                      fetched, kept             -

import { parseJson } from '../base/json-record';
import type { PageState } from '../page/page-types';
import { readAppDataBinary, readAppDataText, writeAppDataBinary, writeAppDataText } from './app-data';
import type { Found, LoadOptions, ResourceCodec } from './load-walk';
import { mimeTypeOfPath, resourceKindOfPath } from './kinds';
import { runtimeMemory } from './memory';
import { fetchRemoteBinary, fetchRemoteText } from './remote';
import { utf8Size } from './resource-key';

type Producer<T> = () => T | null | undefined | Promise<T | null | undefined>;

export interface JsonLoadOptions extends LoadOptions {
  bundled?: Producer<unknown>;
}

export interface TextLoadOptions extends LoadOptions {
  bundled?: Producer<string>;
  fallbackUrl?: string;
}

export interface BinaryLoadOptions extends LoadOptions {
  bundledUrl?: string;
  mimeType?: string;
}

async function storedText(page: PageState, path: string): Promise<{ raw: string; sizeBytes: number } | null> {
  const text = await readAppDataText(page, path);
  return text === null ? null : { raw: text, sizeBytes: utf8Size(text) };
}

async function fetchedText(page: PageState, path: string): Promise<{ raw: string; sizeBytes: number } | null> {
  const fetched = await fetchRemoteText(page, path);
  return fetched ? { raw: fetched.text, sizeBytes: fetched.sizeBytes } : null;
}

function jsonSize(value: unknown): number | null {
  try {
    const text = JSON.stringify(value);
    return text === undefined ? null : utf8Size(text);
  } catch {
    return null;
  }
}

// null, false, 0 and the empty text are "nothing" from a build-time producer.
const isSomething = (value: unknown): boolean =>
  value !== null && value !== undefined && value !== false && value !== 0 && value !== '';

export const jsonCodec: ResourceCodec<string, unknown, JsonLoadOptions> = {
  dataKind: 'json',
  defaultResourceType: 'json',
  kindOf: (type, path) => (type === 'screen' ? 'screen' : type === 'data' ? 'data' : resourceKindOfPath(path)),
  memory: (page) => runtimeMemory.maps(page).values,
  isHit: () => true,
  readStored: storedText,
  fetchRemote: fetchedText,
  accept(text) {
    const parsed = parseJson(text);
    return parsed ? () => parsed.value : null;
  },
  keep: writeAppDataText,
  keepFailure: 'skip-source',
  async bundled({ bundled }) {
    if (!bundled) return { found: null };
    const value = await bundled();
    return { found: isSomething(value) ? { value, sizeBytes: jsonSize(value) } : null };
  },
};

export const textCodec: ResourceCodec<string, string, TextLoadOptions> = {
  dataKind: 'text',
  defaultResourceType: 'text',
  kindOf: (type, path) => (type === 'icon' ? 'lucide' : type === 'text' ? 'runtime-text' : resourceKindOfPath(path)),
  memory: (page) => runtimeMemory.maps(page).values,
  isHit: (entry) => typeof entry === 'string',
  readStored: storedText,
  fetchRemote: fetchedText,
  accept: (text, from) => (from === 'app-data' && text === '' ? null : () => text),
  keep: writeAppDataText,
  keepFailure: 'fail-load',
  async bundled({ bundled }) {
    if (!bundled) return { found: null };
    const text = await bundled();
    return { found: typeof text === 'string' && text !== '' ? { value: text, sizeBytes: utf8Size(text) } : null };
  },
  async fallback(page, path, { fallbackUrl }): Promise<Found<string> | null> {
    if (!fallbackUrl) return null;
    try {
      const response = await fetch(fallbackUrl, { cache: 'no-store' });
      if (!response.ok) return null;
      const text = await response.text();
      await writeAppDataText(page, path, text);
      return { value: text, sizeBytes: utf8Size(text) };
    } catch {
      return null;
    }
  },
};

function objectUrlOf(bytes: Uint8Array, mimeType: string): string {
  const blob = mimeType !== '' ? new Blob([bytes as BlobPart], { type: mimeType }) : new Blob([bytes as BlobPart]);
  return URL.createObjectURL(blob);
}

async function fetchedSize(url: string): Promise<number | null> {
  try {
    const response = await fetch(url);
    return response.ok ? (await response.arrayBuffer()).byteLength : null;
  } catch {
    return null;
  }
}

export const binaryCodec: ResourceCodec<Uint8Array, string, BinaryLoadOptions> = {
  dataKind: 'binary',
  defaultResourceType: 'asset',
  kindOf: (type, path) => (type === 'asset' ? 'asset' : resourceKindOfPath(path)),
  memory: (page) => runtimeMemory.maps(page).binaryUrls,
  isHit: (entry) => entry !== undefined,
  async readStored(page, path) {
    const bytes = await readAppDataBinary(page, path);
    return bytes ? { raw: bytes, sizeBytes: bytes.length } : null;
  },
  async fetchRemote(page, path) {
    const fetched = await fetchRemoteBinary(page, path);
    return fetched ? { raw: fetched.bytes, sizeBytes: fetched.sizeBytes } : null;
  },
  // Without a given type the extension decides, so images such as SVG display.
  accept: (bytes, _from, { relativePath, mimeType }) =>
    bytes.length > 0 ? () => objectUrlOf(bytes, mimeType ?? mimeTypeOfPath(relativePath)) : null,
  keep: writeAppDataBinary,
  keepFailure: 'fail-load',
  async bundled({ bundledUrl = '' }) {
    // Remembered even when empty, so a missing file is not looked for again.
    if (bundledUrl === '') return { found: null, remember: '' };
    return { found: { value: bundledUrl, sizeBytes: await fetchedSize(bundledUrl) } };
  },
};
