// The app-data store: the desktop host's runtime-file cache when the page
// runs in the host, else the browser's own store. The page state decides
// which, once; both answer the same interface. Host reads that fail count as
// absent and host writes that fail are ignored (the host fetches again); a
// browser store write that fails fails the call.

import { currentConfigId, isHostAvailable, pageState } from '../page/page-state';
import { invokeHostCommand } from '../runtime/commands';
import { clearStoredResources, readStoredResource, writeStoredResource, type StoredResource } from './browser-store';
import { normalizeResourcePath } from './kinds';
import { resourceKey, utf8Size } from './resource-key';

type Content = Pick<StoredResource, 'kind' | 'text' | 'bytes' | 'sizeBytes'>;

interface AppDataStore {
  readText(path: string): Promise<string | null>;
  readBinary(path: string): Promise<Uint8Array | null>;
  write(path: string, content: Content): Promise<void>;
  /** Drops every stored file; false when the store refused. */
  clear(): Promise<boolean>;
}

async function hostAnswer(command: string, args: Record<string, unknown>): Promise<unknown> {
  try {
    return await invokeHostCommand(pageState(), command, args);
  } catch {
    return null;
  }
}

// The host answers bytes as a JSON array of numbers from 0 to 255.
const isByteArray = (value: unknown): value is number[] =>
  Array.isArray(value) && value.every((byte) => Number.isInteger(byte) && byte >= 0 && byte <= 255);

const hostStore: AppDataStore = {
  async readText(path) {
    const text = await hostAnswer('read_runtime_config_text', { configId: currentConfigId(), relativePath: path });
    return typeof text === 'string' ? text : null;
  },
  async readBinary(path) {
    const bytes = await hostAnswer('read_runtime_config_binary', { configId: currentConfigId(), relativePath: path });
    return isByteArray(bytes) ? Uint8Array.from(bytes) : null;
  },
  async write(path, content) {
    const [command, contents] =
      content.kind === 'text' ? ['write_runtime_config_text', content.text] : ['write_runtime_config_binary', Array.from(content.bytes ?? [])];
    await hostAnswer(command, { configId: currentConfigId(), relativePath: path, contents });
  },
  async clear() {
    try {
      await invokeHostCommand(pageState(), 'clear_runtime_config_cache', { configId: currentConfigId() });
      return true;
    } catch {
      return false;
    }
  },
};

const browserStore: AppDataStore = {
  async readText(path) {
    const record = await readStoredResource(resourceKey(path));
    return record?.kind === 'text' && typeof record.text === 'string' ? record.text : null;
  },
  async readBinary(path) {
    const record = await readStoredResource(resourceKey(path));
    return record?.kind === 'binary' && record.bytes instanceof Uint8Array ? record.bytes : null;
  },
  async write(path, content) {
    const configId = currentConfigId();
    await writeStoredResource({ key: resourceKey(path, configId), configId, relativePath: path, ...content, cachedAt: new Date().toISOString() });
  },
  async clear() {
    await clearStoredResources();
    return true;
  },
};

const appDataStore = (): AppDataStore => (isHostAvailable() ? hostStore : browserStore);

export function readAppDataText(relativePath: string): Promise<string | null> {
  return appDataStore().readText(normalizeResourcePath(relativePath));
}

export function readAppDataBinary(relativePath: string): Promise<Uint8Array | null> {
  return appDataStore().readBinary(normalizeResourcePath(relativePath));
}

export function writeAppDataText(relativePath: string, text: string): Promise<void> {
  return appDataStore().write(normalizeResourcePath(relativePath), { kind: 'text', text, sizeBytes: utf8Size(text) });
}

export function writeAppDataBinary(relativePath: string, bytes: Uint8Array): Promise<void> {
  return appDataStore().write(normalizeResourcePath(relativePath), { kind: 'binary', bytes, sizeBytes: bytes.length });
}

/** Clears the app-data store: asks the host to drop its caches, else empties the browser store. */
export function clearAppData(): Promise<boolean> {
  return appDataStore().clear();
}
