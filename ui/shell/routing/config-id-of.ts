// The configuration id a loaded configuration states for itself, made the
// page's active id.

import { isRecord, ownValue } from '../../client/base/json-record';
import type { AppConfig } from '../../client/base/app-config';
import { normalizeConfigId } from '../../client/config-id/config-id';
import type { PageState } from '../../client/page/page-state';

/** `_meta.configurationId`, else `app.name`, else `app.id`: the first that normalises to an id, made the page's active one. */
export function activateConfigOf(page: PageState, config: AppConfig): string {
  const meta = ownValue(config, '_meta');
  const app = ownValue(config, 'app');
  const candidates = [
    isRecord(meta) ? ownValue(meta, 'configurationId') : undefined,
    isRecord(app) ? ownValue(app, 'name') : undefined,
    isRecord(app) ? ownValue(app, 'id') : undefined,
  ];
  const id = candidates.map(normalizeConfigId).find((candidate) => candidate !== '') ?? '';
  return page.activateConfig(id);
}
