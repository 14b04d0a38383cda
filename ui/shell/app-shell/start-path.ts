// The first route of a page load. Only a "public" route may be the first one:
// any other address starts at the configuration's unauthenticated route, and
// the address is replaced, not pushed. Later navigation is never gated.

import { ownValue } from '../../client/base/json-record';
import type { AppConfig } from '../../client/base/app-config';
import type { PageState } from '../../client/page/page-state';
import { matchRoute, resolveRoute } from '../routing/match-route';

export function defaultRoutePath(page: PageState, config: AppConfig): string {
  const unauthenticated = config.auth.unauthenticatedRoute;
  if (matchRoute(page, config, unauthenticated)) return unauthenticated;
  const routes = Array.isArray(config.routes) ? config.routes : [];
  const pathOf = (route: unknown): string | undefined => {
    const path = route && typeof route === 'object' ? ownValue(route as Record<string, unknown>, 'path') : undefined;
    return typeof path === 'string' ? path : undefined;
  };
  const publicRoute = routes.find((route) => route.auth === 'public');
  return pathOf(publicRoute) ?? pathOf(routes[0]) ?? '/';
}

export function publicRouteGate(page: PageState, config: AppConfig, path: string): string {
  const target = matchRoute(page, config, path) ? path : defaultRoutePath(page, config);
  return resolveRoute(page, config, target)?.auth === 'public' ? target : config.auth.unauthenticatedRoute;
}

/** The path a page load starts at, for the location it was opened with. */
export function startPath(page: PageState, config: AppConfig, location: string): string {
  return publicRouteGate(page, config, matchRoute(page, config, location) ? location : defaultRoutePath(page, config));
}
