// A successful login action's result carries an authentication record; it is
// copied, with the fields derived from it, into the global state, which is the
// only place it lives. Nothing here checks credentials.

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import type { RuntimeState } from './state-store';

function carriesAuth(value: JsonRecord): boolean {
  return isRecord(value.authContext) || typeof value.accessToken === 'string';
}

/** The record of a result that holds the authentication, if any. */
export function findAuthResult(result: unknown): JsonRecord | null {
  if (!isRecord(result)) return null;
  if (carriesAuth(result)) return result;
  if (isRecord(result.data) && carriesAuth(result.data)) return result.data;
  if (Array.isArray(result.rows) && result.rows.length > 0) {
    const first: unknown = result.rows[0];
    return isRecord(first) ? first : null;
  }
  return null;
}

/** The authentication record of a result: its `authContext`, or one built from a token answer. */
export function extractAuthContext(result: unknown): JsonRecord | null {
  const found = findAuthResult(result);
  if (!found) return null;
  if (isRecord(found.authContext)) return found.authContext;
  if (typeof found.accessToken !== 'string') return null;
  return {
    ...found,
    accessToken: found.accessToken,
    token: found.accessToken,
    user: isRecord(found.user) ? found.user : {},
    roles: Array.isArray(found.scopes) ? found.scopes.map((scope) => String(scope)) : [],
  };
}

const finiteOrNull = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);
const firstText = (...values: unknown[]): string | undefined => values.find((v): v is string => typeof v === 'string');

function darkModeOf(value: unknown, previous: unknown): boolean {
  if (typeof value === 'boolean') return value;
  if (typeof value === 'number') return value !== 0;
  if (typeof value === 'string') return value === 'true' || value === '1' || value === 'yes';
  return Boolean(previous);
}

/** Copies the authentication record of `result` and its derived fields into the global store. */
export function captureAuthContext(globalStore: RuntimeState, result: unknown): void {
  const auth = extractAuthContext(result);
  if (!auth) return;
  const user = isRecord(auth.user) ? auth.user : {};
  const tenant = isRecord(auth.tenant) ? auth.tenant : {};
  const preferences = isRecord(auth.preferences) ? auth.preferences : {};
  const roles = Array.isArray(auth.roles) ? auth.roles.map((role) => String(role)) : [];
  globalStore.update((previous) => ({
    ...previous,
    isAuthenticated: true,
    authContext: auth,
    userId: finiteOrNull(user.id),
    userLogin: firstText(user.login, user.id, previous.userLogin) ?? '',
    userName: firstText(user.displayName, user.name, previous.userName) ?? '',
    companyId: finiteOrNull(tenant.id),
    companyName: firstText(tenant.name, previous.companyName) ?? '',
    isAdmin: roles.includes('admin'),
    darkMode: darkModeOf(preferences.darkMode, previous.darkMode),
    language: firstText(preferences.language, previous.language) ?? 'en',
  }));
}
