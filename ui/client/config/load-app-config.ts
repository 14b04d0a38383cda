// Loads the raw application configuration once per page start: in the
// desktop host the overlay's configuration (as the runtime file
// "app.config.json"), in a browser the first one found on the page's own
// origin, and as a last resort one compiled into the page build.

import { clearPersistentCache, loadRuntimeJson, primeRuntimeJson } from '../resources/loaders';
import { writeAppDataText } from '../resources/app-data';
import type { PageState } from '../page/page-state';
import { readHostActiveConfigId } from '../runtime/host';
import { loadBundledConfig } from './bundled-load';
import { isRecord, type JsonRecord } from '../base/json-record';
import {
  augmentOriginConfig,
  configCandidateUrls,
  configIdOfRaw,
  fetchConfigCandidate,
  firstPathSegmentId,
  originBaseUrl,
} from './origin-config';

const configFile = 'app.config.json';

export async function loadAppConfig(page: PageState): Promise<unknown> {
  const hostId = await readHostActiveConfigId(page);
  if (typeof hostId === 'string' && hostId !== '') page.activateConfig(hostId, true);

  const found = await loadConfigFromOrigin(page);
  if (found !== null) return found;

  return loadRuntimeJson(page, { relativePath: configFile, resourceType: 'config', bundled: () => loadBundledConfig(page.configId) });
}

/** The first configuration on the page's origin that has an `app` object; null in the host. */
export async function loadConfigFromOrigin(page: PageState): Promise<JsonRecord | null> {
  if (typeof window === 'undefined' || page.store === 'host') return null;
  for (const url of configCandidateUrls()) {
    const raw = await fetchConfigCandidate(url);
    if (raw === null || !isRecord(raw.app)) continue;

    const id = page.activateConfig(configIdOfRaw(raw) || firstPathSegmentId(), true);
    const config = augmentOriginConfig(raw, id, originBaseUrl(url));
    // Files cached for an earlier configuration must not be served for this one.
    await clearPersistentCache(page);
    primeRuntimeJson(page, configFile, config);
    writeAppDataText(page, configFile, JSON.stringify(config)).catch(() => {});
    return config;
  }
  return null;
}
