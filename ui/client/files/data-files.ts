// Data files by name, parsed once per configuration.

import { createMapCache } from '../cache/factories';
import { currentConfigId } from '../page/page-state';
import { bundledDataModules, bundledDataPath } from '../bundled/bundled-files';
import { loadRuntimeJson } from '../resources/loaders';
import { missingFileError } from './missing-file';

const dataFiles = createMapCache<string, unknown>('cache:data');

export const resetDataFiles = (): void => dataFiles.clear();

/** The parsed data file; fails with a resource error of kind "data" when it is missing. */
export async function loadDataFile(file: string): Promise<unknown> {
  const configId = currentConfigId();
  const key = `${configId}:${file}`;
  if (dataFiles.has(key)) return dataFiles.get(key);
  const value = await loadRuntimeJson({
    relativePath: `data/${file}`,
    resourceType: 'data',
    bundled: () => {
      const entry = bundledDataPath(configId, file);
      return Object.hasOwn(bundledDataModules, entry) ? bundledDataModules[entry] : null;
    },
  });
  if (value === null || value === undefined) throw missingFileError('data', file, `data/${file}`);
  dataFiles.set(key, value);
  return value;
}
