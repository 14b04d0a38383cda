// Paths to routes: exact paths first, then ":name" patterns, in configuration
// order. A match carries the route's params merged with the path's and the
// query's; successful matches are kept per configuration object.

import { isRecord, ownValue, type JsonRecord } from '../../client/base/json-record';
import { cacheRouteMatch, getCachedRouteMatch } from '../../client/cache/route-cache';
import type { AppConfig, RouteDefinition } from '../../client/base/app-config';
import type { PageState } from '../../client/page/page-state';

export interface RouteMatch {
  /** The route with its `params` replaced by the computed params. */
  route: RouteDefinition;
  params: JsonRecord;
}

/** The pathname ("/" when empty) and the query of a path text; a repeated name keeps its last value. */
export function splitPathAndQuery(path: string): { pathname: string; query: Record<string, string> } {
  const [before = '', search = ''] = path.split('?');
  const query: Record<string, string> = {};
  for (const [name, value] of new URLSearchParams(search)) query[name] = value;
  return { pathname: before === '' ? '/' : before, query };
}

/** The non-empty segments of a path, without its leading and trailing slashes. */
export function pathSegments(path: string): string[] {
  return path.split('/').filter((segment) => segment !== '');
}

/**
 * The params a pattern binds in a pathname, or null when it does not match.
 * A segment that is not valid percent-encoding makes the route not match: an
 * address someone typed must never leave the page blank.
 */
export function matchRoutePattern(pattern: string, pathname: string): Record<string, string> | null {
  const wanted = pathSegments(pattern);
  const given = pathSegments(pathname);
  if (wanted.length !== given.length) return null;
  const params: Record<string, string> = {};
  for (let i = 0; i < wanted.length; i += 1) {
    const segment = wanted[i]!;
    const value = given[i]!;
    if (segment.startsWith(':')) {
      const name = segment.slice(1);
      if (name === '') return null;
      try {
        params[name] = decodeURIComponent(value);
      } catch {
        return null;
      }
    } else if (segment !== value) {
      return null;
    }
  }
  return params;
}

const recordOf = (route: JsonRecord, key: string): JsonRecord => {
  const value = ownValue(route, key);
  return isRecord(value) ? value : {};
};

/** Route state, route params, route query, path params, query params, then `$query`. */
export function buildRouteParams(route: RouteDefinition, pathParams: JsonRecord, query: Record<string, string>): JsonRecord {
  return {
    ...recordOf(route, 'state'),
    ...recordOf(route, 'params'),
    ...recordOf(route, 'query'),
    ...pathParams,
    ...query,
    $query: query,
  };
}

function findRoute(routes: readonly RouteDefinition[], pathname: string): { route: RouteDefinition; pathParams: JsonRecord } | null {
  for (const route of routes) {
    if (isRecord(route) && ownValue(route, 'path') === pathname) return { route, pathParams: {} };
  }
  for (const route of routes) {
    const pattern = isRecord(route) ? ownValue(route, 'path') : undefined;
    if (typeof pattern !== 'string' || !pattern.includes(':')) continue;
    const pathParams = matchRoutePattern(pattern, pathname);
    if (pathParams) return { route, pathParams };
  }
  return null;
}

export function matchRoute(page: PageState, config: AppConfig, path: string): RouteMatch | null {
  const cached = getCachedRouteMatch<RouteMatch>(page, config, path);
  if (cached) return cached;
  const { pathname, query } = splitPathAndQuery(path);
  const found = findRoute(Array.isArray(config.routes) ? config.routes : [], pathname);
  if (!found) return null;
  const params = buildRouteParams(found.route, found.pathParams, query);
  const match: RouteMatch = { route: { ...found.route, params }, params };
  cacheRouteMatch(page, config, path, match);
  return match;
}

/** The matched route with its computed params, else the first route, else null. */
export function resolveRoute(page: PageState, config: AppConfig, path: string): RouteDefinition | null {
  const match = matchRoute(page, config, path);
  if (match) return match.route;
  const first = Array.isArray(config.routes) ? config.routes[0] : undefined;
  return first ?? null;
}
