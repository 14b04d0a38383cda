// Data files by name, parsed once per configuration.

import { createMapCache } from '../cache/factories';
import type { PageState } from '../page/page-types';
import { bundledDataModules, bundledDataPath } from '../bundled/bundled-files';
import { loadRuntimeJson } from '../resources/loaders';
import { missingFileError } from './missing-file';

const dataFiles = createMapCache<string, unknown>('cache:data');

export const resetDataFiles = (page: PageState): void => dataFiles.clear(page);

/** The parsed data file; fails with a resource error of kind "data" when it is missing. */
export async function loadDataFile(page: PageState, file: string): Promise<unknown> {
  const configId = page.configId;
  const key = `${configId}:${file}`;
  if (dataFiles.has(page, key)) return dataFiles.get(page, key);
  const value = await loadRuntimeJson(page, {
    relativePath: `data/${file}`,
    resourceType: 'data',
    bundled: () => {
      const entry = bundledDataPath(configId, file);
      return Object.hasOwn(bundledDataModules, entry) ? bundledDataModules[entry] : null;
    },
  });
  if (value === null || value === undefined) throw missingFileError(page, 'data', file, `data/${file}`);
  dataFiles.set(page, key, value);
  return value;
}
