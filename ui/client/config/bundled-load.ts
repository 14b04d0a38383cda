// The last source of the application configuration: one compiled into the
// page build. This build has none, so the load fails with the not-found
// message, naming the id the page chose.

import { appDataRootId } from '../base/page-names';
import { bundledConfigIds, defaultConfigId } from '../config-id/config-id';
import { bundledConfigModules, bundledConfigPath } from '../bundled/bundled-files';
import { bundledScreenEntry, screenEntryFile } from './bundled-config';
import { isRecord, ownValue, type JsonRecord } from '../base/json-record';


/** The build's configuration for the id `current`, else for the default id. */
export function loadBundledConfig(current: string): JsonRecord {
  const fallback = defaultConfigId();
  const entry = [bundledConfigPath(current), bundledConfigPath(fallback)]
    .find((key) => Object.hasOwn(bundledConfigModules, key));
  if (entry === undefined) throw new Error(`Bundled application configuration not found for "${current}".`);
  return prepareBundledConfig(bundledConfigModules[entry], current);
}

export function prepareBundledConfig(raw: unknown, configurationId: string): JsonRecord {
  const config = isRecord(raw) ? raw : {};
  const rawScreens = ownValue(config, 'screens');
  const screens = Array.isArray(rawScreens) ? rawScreens : [];
  const rawMeta = ownValue(config, '_meta');
  const meta = isRecord(rawMeta) ? rawMeta : {};
  return {
    ...config,
    screens: screens.map(bundledScreenEntry),
    _meta: {
      ...meta,
      configurationId,
      programId: defaultConfigId(),
      bundledConfigurationIds: bundledConfigIds(),
      appDataRoot: appDataRootId,
      screenIndexToFile: Object.fromEntries(screens.map((entry, i) => [String(i), screenEntryFile(entry)])),
    },
  };
}
