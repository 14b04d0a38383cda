// Refuses a configuration whose references do not hold. Lazy screens are not
// opened here; their includes are checked when they load.

import { validateAppActions } from '../../client/actions/validate-actions';
import type { AppConfig } from '../../client/base/app-config';
import { isRecord, ownValue } from '../../client/base/json-record';
import { configError } from '../../client/config/config-error';
import { normalizeAppConfig } from '../../client/config/normalize';
import { screenReferenceValidator } from '../../client/config/screen-references';
import { collectScreenIncludes } from './screen-includes';

const httpUrl = /^https?:\/\/[\s\S]/i;

function screenIdOf(entry: unknown): unknown {
  return isRecord(entry) ? ownValue(entry, 'id') : undefined;
}

export function validateAppConfig(config: AppConfig): void {
  // Entries without an id name no screen: a route that names none must not
  // pass because some inline screen lacks an id.
  const screenIds = new Set<unknown>(config.screens.map(screenIdOf).filter((id) => id !== undefined));

  if (config.lucide !== undefined && !httpUrl.test(config.lucide)) {
    throw configError('"lucide" must be an http(s) URL.', 'lucide', 'invalid_url');
  }

  for (const route of config.routes) {
    const screenId = ownValue(route, 'screenId');
    if (!screenIds.has(screenId)) {
      throw new Error(`Route "${String(ownValue(route, 'path'))}" references missing screen "${String(screenId)}".`);
    }
  }

  const routePaths = new Set(config.routes.map((route) => ownValue(route, 'path')));
  for (const key of ['unauthenticatedRoute', 'unauthorizedRoute'] as const) {
    const route = config.auth[key];
    if (!routePaths.has(route)) {
      throw configError(`"auth.${key}" references missing route "${route}".`, `auth.${key}`, 'missing_route');
    }
  }

  for (const kind of ['config', 'resource'] as const) {
    const id = config.errorScreens[kind];
    if (!screenIds.has(id)) {
      throw configError(`"errorScreens.${kind}" references missing screen "${id}".`, `errorScreens.${kind}`, 'missing_screen');
    }
  }

  const checkScreenReferences = screenReferenceValidator(config);
  for (const screen of config.screens) {
    if (!isRecord(screen) || ownValue(screen, '_isLazyLoaded')) continue;
    const layout = ownValue(screen, 'layout');
    if (layout === undefined) continue;
    const id = ownValue(screen, 'id');
    for (const include of collectScreenIncludes(layout)) {
      if (!screenIds.has(include.id)) {
        throw new Error(`Screen "${String(id)}" includes missing screen "${include.id}" at ${include.path}.`);
      }
      if (include.id === id) {
        throw new Error(`Screen "${String(id)}" has a recursive include for "${include.id}" at ${include.path}.`);
      }
    }
    checkScreenReferences(screen);
  }
}

/** Normalise, check the actions, then check the references; the first failure is thrown. */
export function parseAppConfig(raw: unknown): AppConfig {
  const config = normalizeAppConfig(raw);
  validateAppActions(config);
  validateAppConfig(config);
  return config;
}
