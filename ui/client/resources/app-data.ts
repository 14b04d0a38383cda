// The app-data store: the desktop host's runtime-file cache when the host is
// available, else the browser's own store. Host reads that fail count as
// absent; host writes that fail are ignored (the host fetches again).

import { currentConfigId, isHostAvailable } from '../page/page-state';
import { invokeHostCommand } from '../runtime/commands';
import { readStoredResource, writeStoredResource, type StoredResource } from './browser-store';
import { normalizeResourcePath } from './kinds';
import { resourceKey, utf8Size } from './resource-key';

async function hostAnswer(command: string, args: Record<string, unknown>): Promise<unknown> {
  try {
    return await invokeHostCommand(command, args);
  } catch {
    return null;
  }
}

export async function readAppDataText(relativePath: string): Promise<string | null> {
  const path = normalizeResourcePath(relativePath);
  if (isHostAvailable()) {
    const text = await hostAnswer('read_runtime_config_text', { configId: currentConfigId(), relativePath: path });
    return typeof text === 'string' ? text : null;
  }
  const record = await readStoredResource(resourceKey(path));
  return record?.kind === 'text' && typeof record.text === 'string' ? record.text : null;
}

// Host writes that fail are ignored; a browser store write that fails fails the call.
async function writeAppData(
  relativePath: string,
  hostCommand: string,
  hostContents: unknown,
  content: Pick<StoredResource, 'kind' | 'text' | 'bytes' | 'sizeBytes'>,
): Promise<void> {
  const path = normalizeResourcePath(relativePath);
  const configId = currentConfigId();
  if (isHostAvailable()) {
    await hostAnswer(hostCommand, { configId, relativePath: path, contents: hostContents });
    return;
  }
  await writeStoredResource({ key: resourceKey(path, configId), configId, relativePath: path, ...content, cachedAt: new Date().toISOString() });
}

export function writeAppDataText(relativePath: string, text: string): Promise<void> {
  return writeAppData(relativePath, 'write_runtime_config_text', text, { kind: 'text', text, sizeBytes: utf8Size(text) });
}

// The host answers bytes as a JSON array of numbers from 0 to 255.
const isByteArray = (value: unknown): value is number[] =>
  Array.isArray(value) && value.every((byte) => Number.isInteger(byte) && byte >= 0 && byte <= 255);

export async function readAppDataBinary(relativePath: string): Promise<Uint8Array | null> {
  const path = normalizeResourcePath(relativePath);
  if (isHostAvailable()) {
    const bytes = await hostAnswer('read_runtime_config_binary', { configId: currentConfigId(), relativePath: path });
    return isByteArray(bytes) ? Uint8Array.from(bytes) : null;
  }
  const record = await readStoredResource(resourceKey(path));
  return record?.kind === 'binary' && record.bytes instanceof Uint8Array ? record.bytes : null;
}

export function writeAppDataBinary(relativePath: string, bytes: Uint8Array): Promise<void> {
  return writeAppData(relativePath, 'write_runtime_config_binary', Array.from(bytes), { kind: 'binary', bytes, sizeBytes: bytes.length });
}
