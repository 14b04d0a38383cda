// Turns an HTTP-backed action or resource and the caller's parameters into
// one ServiceRequest. Pure: no transport, no page state. Parameters fill the
// path, the query (GET and HEAD only) or the body; the caller's `auth` and
// `authContext` never leave as data, only as a bearer token.

import { isRecord, ownValue, type JsonRecord } from '../base/json-record';
import type { ServiceRequest } from '../runtime/host-types';

/** An app action or a resource definition; the builder reads `service`, `method`, `path` and `body`. */
export type HttpDefinition = JsonRecord;

const authParamNames: readonly string[] = ['auth', 'authContext'];
const tokenMembers: readonly string[] = ['accessToken', 'token', 'bearerToken'];
const baseUrlEnvironments: readonly string[] = ['production', 'prod', 'dev'];
const placeholder = /\{([A-Za-z0-9_.-]+)\}/g;

/** True for methods that carry their parameters in the query and send no body. */
export function isQueryMethod(method: string): boolean {
  return method === 'GET' || method === 'HEAD';
}

/**
 * The method to send: the definition's, upper-cased, else GET. "HTTP" only
 * marks a resource as HTTP-backed; servers refuse it as a method, so it is
 * sent as GET.
 */
export function serviceMethod(definition: HttpDefinition): string {
  const declared = ownValue(definition, 'method');
  const method = typeof declared === 'string' ? declared.toUpperCase() : '';
  return method === '' || method === 'HTTP' ? 'GET' : method;
}

function isPresent(value: unknown): boolean {
  return value !== undefined && value !== null;
}

function serviceDefinition(config: { services?: unknown }, definition: HttpDefinition): { id: string; service: JsonRecord } {
  const id = ownValue(definition, 'service');
  if (typeof id !== 'string' || id === '') throw new Error('HTTP service is not configured.');
  const services = isRecord(config.services) ? config.services : {};
  const service = ownValue(services, id);
  if (!isRecord(service) || service.type !== 'http') throw new Error(`HTTP service "${id}" is not configured.`);
  return { id, service };
}

/** The service's base URL: a text as is; a record by environment, else its first entry. */
export function serviceBaseUrl(service: JsonRecord): string {
  const chosen = isPresent(ownValue(service, 'baseUrl')) ? ownValue(service, 'baseUrl') : ownValue(service, 'url');
  if (typeof chosen === 'string') return chosen;
  if (isRecord(chosen)) {
    const entry =
      baseUrlEnvironments.map((name) => ownValue(chosen, name)).find(isPresent) ??
      Object.values(chosen).find(isPresent) ??
      '';
    if (typeof entry === 'string') return entry;
  }
  throw new Error('HTTP service baseUrl is not configured.');
}

/** The text form of a scalar parameter; null for what cannot stand in a URL. */
function scalarText(value: unknown): string | null {
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  return null;
}

/** The path with `{name}` placeholders filled, and the names that were used. */
export function fillPath(path: string, params: JsonRecord): { path: string; used: Set<string> } {
  const used = new Set<string>();
  const filled = path.replace(placeholder, (whole, name: string) => {
    const text = scalarText(ownValue(params, name));
    if (text === null) return whole;
    used.add(name);
    return encodeURIComponent(text);
  });
  return { path: filled, used };
}

function tokenOf(value: unknown): string | null {
  if (!isRecord(value)) return null;
  const first = tokenMembers.map((name) => ownValue(value, name)).find(isPresent);
  return typeof first === 'string' && first !== '' ? first : null;
}

/** The bearer token the caller's parameters carry: from `auth`, else from `authContext`. */
export function paramsToken(params: JsonRecord): string | null {
  return tokenOf(ownValue(params, 'auth')) ?? tokenOf(ownValue(params, 'authContext'));
}

function serviceToken(service: JsonRecord): string | null {
  const auth = ownValue(service, 'auth');
  if (!isRecord(auth) || auth.type !== 'bearer') return null;
  return typeof auth.token === 'string' && auth.token !== '' ? auth.token : null;
}

/** A body template with every "$params.<name>" text replaced by that parameter (null when absent). */
export function fillBodyTemplate(template: unknown, params: JsonRecord): unknown {
  if (typeof template === 'string' && template.startsWith('$params.')) {
    const value = ownValue(params, template.slice('$params.'.length));
    return value === undefined ? null : value;
  }
  if (Array.isArray(template)) return template.map((element) => fillBodyTemplate(element, params));
  if (isRecord(template)) {
    // fromEntries keeps a member named "__proto__" an ordinary member.
    return Object.fromEntries(Object.entries(template).map(([key, value]) => [key, fillBodyTemplate(value, params)]));
  }
  return template;
}

function withoutAuth(params: JsonRecord): JsonRecord {
  return Object.fromEntries(Object.entries(params).filter(([name]) => !authParamNames.includes(name)));
}

export function buildServiceRequest(config: { services?: unknown }, definition: HttpDefinition, params: JsonRecord = {}): ServiceRequest {
  const { id, service } = serviceDefinition(config, definition);
  const method = serviceMethod(definition);
  const declaredPath = ownValue(definition, 'path');
  const rawPath = typeof declaredPath === 'string' ? declaredPath : '/';
  const { path, used } = fillPath(rawPath, params);
  const base = serviceBaseUrl(service);
  const url = new URL(`${base.replace(/\/+$/, '')}/${path.replace(/^\/+/, '')}`);

  if (isQueryMethod(method)) {
    for (const [name, value] of Object.entries(params)) {
      if (authParamNames.includes(name) || used.has(name)) continue;
      const text = scalarText(value);
      if (text !== null) url.searchParams.set(name, text);
    }
  }

  const headers: Record<string, string> = { accept: 'application/json' };
  const token = serviceToken(service) ?? paramsToken(params);
  if (token !== null) headers.authorization = `Bearer ${token}`;

  let body: string | null = null;
  if (!isQueryMethod(method)) {
    headers['content-type'] = 'application/json';
    const template = ownValue(definition, 'body');
    body = JSON.stringify(isPresent(template) ? fillBodyTemplate(template, params) : withoutAuth(params));
  }

  const finalUrl = url.href;
  return { serviceId: id, method, url: finalUrl, headers, body, cacheKey: `${id}:${method}:${finalUrl}` };
}
