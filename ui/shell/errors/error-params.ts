// What the two error screens are rendered with, and the small configuration
// the configuration error screen runs under when the real one is unusable.

import { isRecord, ownValue, type JsonRecord } from '../../client/base/json-record';
import { productName } from '../../client/base/page-names';
import type { AppConfig } from '../../client/base/app-config';
import { defaultFullscreenClassName } from '../../client/config/normalize';
import { failureText } from '../../client/errors/failure-text';
import type { ResourceLoadError } from '../../client/errors/resource-load-error';

export interface ConfigErrorIssueParams {
  path: unknown;
  code: unknown;
  message: unknown;
  file: unknown;
  fieldPath: unknown;
}

export interface ConfigErrorParams extends JsonRecord {
  message: string;
  issues: ConfigErrorIssueParams[];
}

export interface ResourceErrorParams extends JsonRecord {
  message: string;
  owner: string;
  kind: string;
  resource: string;
  source: string;
  attempted: string;
  callTree: string;
  path: string;
  detail: string;
  showResource: boolean;
}

const textOr = (value: unknown, fallback: string): string => (typeof value === 'string' && value !== '' ? value : fallback);
const given = (value: unknown): unknown => (value === undefined || value === null ? '' : value);

export function toConfigErrorParams(failure: unknown): ConfigErrorParams {
  const record = isRecord(failure) || failure instanceof Error ? (failure as unknown as JsonRecord) : null;
  const message = record ? ownValue(record, 'message') : failure === undefined || failure === null ? undefined : failureText(failure);
  const issues = record ? ownValue(record, 'issues') : undefined;
  return {
    message: textOr(message, 'Invalid application configuration.'),
    issues: (Array.isArray(issues) ? issues : []).filter(isRecord).map((issue) => ({
      path: ownValue(issue, 'path'),
      code: ownValue(issue, 'code'),
      message: ownValue(issue, 'message'),
      file: given(ownValue(issue, 'file')),
      fieldPath: given(ownValue(issue, 'fieldPath')),
    })),
  };
}

export function toResourceErrorParams(error: ResourceLoadError | null | undefined): ResourceErrorParams {
  const field = (value: string | undefined): string => value ?? '';
  return {
    message: textOr(error?.message, 'Required resource not found.'),
    owner: field(error?.owner),
    kind: textOr(error?.kind, 'asset'),
    resource: field(error?.resource),
    source: field(error?.source),
    attempted: field(error?.attempted),
    callTree: error?.callTree && error.callTree.length > 0 ? error.callTree.join(' -> ') : '',
    path: field(error?.path),
    detail: field(error?.detail),
    showResource: error !== null && error !== undefined && error.source !== error.resource,
  };
}

/** A complete configuration with nothing in it but the error surface's chrome and a name. */
export function fallbackErrorConfig(appName: string = productName): AppConfig {
  return {
    app: { id: 'orvex-error', name: appName, description: 'ORVEX error screen', version: '0.0.0', debug: { showRuntimeErrors: false } },
    chrome: { fullscreen: { className: defaultFullscreenClassName } },
    auth: { unauthenticatedRoute: '/', unauthorizedRoute: '/' },
    errorScreens: { config: 'config-error', resource: 'resource-error' },
    routes: [],
    screens: [],
    actions: [],
    services: {},
    data: { resources: [] },
  };
}
