// The app-data store: the desktop host's runtime-file cache when the page
// runs in the host, else the browser's own store. The page state decides
// which, once; both answer the same interface. Host reads that fail count as
// absent and host writes that fail are ignored (the host fetches again); a
// browser store write that fails fails the call.

import type { PageState, PageStore } from '../page/page-types';
import { invokeHostCommand } from '../runtime/commands';
import { clearStoredResources, readStoredResource, writeStoredResource, type StoredResource } from './browser-store';
import { normalizeResourcePath } from './kinds';
import { resourceKey, utf8Size } from './resource-key';

type Content = Pick<StoredResource, 'kind' | 'text' | 'bytes' | 'sizeBytes'>;

interface AppDataStore {
  readText(page: PageState, path: string): Promise<string | null>;
  readBinary(page: PageState, path: string): Promise<Uint8Array | null>;
  write(page: PageState, path: string, content: Content): Promise<void>;
  /** Drops every stored file; false when the store refused. */
  clear(page: PageState): Promise<boolean>;
}

async function hostAnswer(page: PageState, command: string, args: Record<string, unknown>): Promise<unknown> {
  try {
    return await invokeHostCommand(page, command, args);
  } catch {
    return null;
  }
}

// The host answers bytes as a JSON array of numbers from 0 to 255.
const isByteArray = (value: unknown): value is number[] =>
  Array.isArray(value) && value.every((byte) => Number.isInteger(byte) && byte >= 0 && byte <= 255);

const hostStore: AppDataStore = {
  async readText(page, path) {
    const text = await hostAnswer(page, 'read_runtime_config_text', { configId: page.configId, relativePath: path });
    return typeof text === 'string' ? text : null;
  },
  async readBinary(page, path) {
    const bytes = await hostAnswer(page, 'read_runtime_config_binary', { configId: page.configId, relativePath: path });
    return isByteArray(bytes) ? Uint8Array.from(bytes) : null;
  },
  async write(page, path, content) {
    const [command, contents] =
      content.kind === 'text' ? ['write_runtime_config_text', content.text] : ['write_runtime_config_binary', Array.from(content.bytes ?? [])];
    await hostAnswer(page, command, { configId: page.configId, relativePath: path, contents });
  },
  async clear(page) {
    try {
      await invokeHostCommand(page, 'clear_runtime_config_cache', { configId: page.configId });
      return true;
    } catch {
      return false;
    }
  },
};

const browserStore: AppDataStore = {
  async readText(page, path) {
    const record = await readStoredResource(page, resourceKey(page.configId, path));
    return record?.kind === 'text' && typeof record.text === 'string' ? record.text : null;
  },
  async readBinary(page, path) {
    const record = await readStoredResource(page, resourceKey(page.configId, path));
    return record?.kind === 'binary' && record.bytes instanceof Uint8Array ? record.bytes : null;
  },
  async write(page, path, content) {
    const configId = page.configId;
    await writeStoredResource(page, { key: resourceKey(configId, path), configId, relativePath: path, ...content, cachedAt: new Date().toISOString() });
  },
  async clear(page) {
    await clearStoredResources(page);
    return true;
  },
};

const appDataStores: Readonly<Record<PageStore, AppDataStore>> = { host: hostStore, browser: browserStore };

const appDataStore = (page: PageState): AppDataStore => appDataStores[page.store];

export function readAppDataText(page: PageState, relativePath: string): Promise<string | null> {
  return appDataStore(page).readText(page, normalizeResourcePath(relativePath));
}

export function readAppDataBinary(page: PageState, relativePath: string): Promise<Uint8Array | null> {
  return appDataStore(page).readBinary(page, normalizeResourcePath(relativePath));
}

export function writeAppDataText(page: PageState, relativePath: string, text: string): Promise<void> {
  return appDataStore(page).write(page, normalizeResourcePath(relativePath), { kind: 'text', text, sizeBytes: utf8Size(text) });
}

export function writeAppDataBinary(page: PageState, relativePath: string, bytes: Uint8Array): Promise<void> {
  return appDataStore(page).write(page, normalizeResourcePath(relativePath), { kind: 'binary', bytes, sizeBytes: bytes.length });
}

/** Clears the app-data store: asks the host to drop its caches, else empties the browser store. */
export function clearAppData(page: PageState): Promise<boolean> {
  return appDataStore(page).clear(page);
}
