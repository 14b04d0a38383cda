// A screen, data file, layout, icon or asset that could not be produced. The
// error says what was missing, which screen needed it, where it was looked for
// and through which screens it was reached.

import { pageEvents, resourceOwnerContextName } from '../base/page-names';
import { failureText } from './failure-text';

export type ResourceKindLabel = 'screen' | 'data' | 'layout' | 'icon' | 'asset';

export interface ResourceLoadErrorFields {
  readonly kind: string;
  readonly resource: string;
  detail?: string;
  owner?: string;
  source?: string;
  attempted?: string;
  callTree?: string[];
  path?: string;
}

/** Component-context key under which a screen renderer provides its owner label. */
export const resourceOwnerContextKey: unique symbol = Symbol(resourceOwnerContextName);

export function resourceLoadErrorMessage(fields: Pick<ResourceLoadErrorFields, 'kind' | 'resource' | 'detail' | 'owner'>): string {
  const { kind, resource, detail, owner } = fields;
  const cause = detail !== undefined ? ` (${detail})` : '';
  const prefix = owner !== undefined ? `'${owner}' -> ` : '';
  if (kind === 'layout') return `${prefix}layout '${resource}' could not be rendered${cause}`;
  if (kind === 'data' && owner !== undefined) return `Screen "${owner}" is missing resource "${resource}"${cause}`;
  const label = kind === 'screen' ? 'sub-screen' : kind === 'data' ? 'data' : 'asset';
  return `${prefix}${label} '${resource}' not found${cause}`;
}

// The error carries its fields as its own members, declared once by the interface.
// eslint-disable-next-line @typescript-eslint/no-unsafe-declaration-merging
export interface ResourceLoadError extends ResourceLoadErrorFields {}

const fieldNames = ['kind', 'resource', 'detail', 'owner', 'source', 'attempted', 'callTree', 'path'] as const satisfies readonly (keyof ResourceLoadErrorFields)[];

// eslint-disable-next-line @typescript-eslint/no-unsafe-declaration-merging
export class ResourceLoadError extends Error {
  override name = 'ResourceLoadError';

  constructor(fields: ResourceLoadErrorFields) {
    super(resourceLoadErrorMessage(fields));
    for (const field of fieldNames) (this as Record<string, unknown>)[field] = fields[field];
  }
}

/** Sets the owner when the error has none, and makes the message again. */
export function withErrorOwner(error: ResourceLoadError, owner: string | undefined): ResourceLoadError {
  if (error.owner === undefined && owner !== undefined) {
    error.owner = owner;
    error.message = resourceLoadErrorMessage(error);
  }
  return error;
}

export function withErrorSource(error: ResourceLoadError, source: string | undefined): ResourceLoadError {
  if (error.source === undefined && source !== undefined) error.source = source;
  return error;
}

export function withErrorAttempted(error: ResourceLoadError, attempted: string | undefined): ResourceLoadError {
  if (error.attempted === undefined && attempted !== undefined) error.attempted = attempted;
  return error;
}

function member(value: object, key: string): unknown {
  return Object.hasOwn(value, key) ? (value as Record<string, unknown>)[key] : undefined;
}

const textOr = (value: unknown, fallback: string | undefined): string | undefined =>
  typeof value === 'string' ? value : fallback;

/** Any failure as a resource error of the given kind and resource. */
export function toResourceLoadError(failure: unknown, kind: string, resource: string, owner?: string): ResourceLoadError {
  if (failure instanceof ResourceLoadError) return withErrorOwner(failure, owner);
  // A screen naming a resource that does not exist is a missing data resource.
  if (failure instanceof Error && failure.name === 'ScreenReferenceValidationError' && member(failure, 'referenceKind') === 'resource') {
    const path = member(failure, 'path');
    const callTree = member(failure, 'callTree');
    return new ResourceLoadError({
      kind: 'data',
      resource: textOr(member(failure, 'reference'), resource) ?? resource,
      detail: typeof path === 'string' && path !== '' ? `at ${path}` : failure.message,
      owner: textOr(member(failure, 'screenId'), owner),
      callTree: Array.isArray(callTree) ? callTree.filter((entry): entry is string => typeof entry === 'string' && entry !== '') : undefined,
      path: typeof path === 'string' ? path : undefined,
    });
  }
  return new ResourceLoadError({ kind, resource, detail: failureText(failure), owner });
}

/** Announces a resource error on the window; does nothing without one. */
export function raiseResourceLoadError(failure: unknown, kind: string, resource: string, owner?: string): void {
  const error = toResourceLoadError(failure, kind, resource, owner);
  if (typeof window === 'undefined' || typeof CustomEvent !== 'function') return;
  window.dispatchEvent(new CustomEvent(pageEvents.resourceLoadError, { detail: error }));
}
