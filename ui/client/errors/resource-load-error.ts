// A screen, data file, layout, icon or asset that could not be produced. The
// error says what was missing, which screen needed it, where it was looked for
// and through which screens it was reached.

import { pageEvents, resourceOwnerContextName } from '../base/page-names';
import { failureText } from './failure-text';
import { RemoteFetchError, remoteFetchFailureText, type RemoteFetchFailure } from './remote-fetch-error';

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
  /**
   * Why, when it is not that the resource is absent: "unreachable", the file
   * was asked for at `attempted` and did not come back (an error status, the
   * network, CORS); "reference", the screen was found but names, at `path`,
   * an action or event that does not exist.
   */
  reason?: 'unreachable' | 'reference';
}

/** Component-context key under which a screen renderer provides its owner label. */
export const resourceOwnerContextKey: unique symbol = Symbol(resourceOwnerContextName);

export function resourceLoadErrorMessage(fields: Pick<ResourceLoadErrorFields, 'kind' | 'resource' | 'detail' | 'owner' | 'reason'>): string {
  const { kind, resource, detail, owner } = fields;
  const cause = detail !== undefined ? ` (${detail})` : '';
  const prefix = owner !== undefined ? `'${owner}' -> ` : '';
  if (kind === 'layout') return `${prefix}layout '${resource}' could not be rendered${cause}`;
  if (kind === 'data' && owner !== undefined) return `Screen "${owner}" is missing resource "${resource}"${cause}`;
  if (fields.reason === 'reference') return `${prefix}screen '${resource}' could not be shown${cause}`;
  const label = kind === 'screen' ? 'sub-screen' : kind === 'data' ? 'data' : 'asset';
  return `${prefix}${label} '${resource}' ${fields.reason === 'unreachable' ? 'could not be fetched' : 'not found'}${cause}`;
}

// The error carries its fields as its own members, declared once by the interface.
// eslint-disable-next-line @typescript-eslint/no-unsafe-declaration-merging
export interface ResourceLoadError extends ResourceLoadErrorFields {}

const fieldNames = ['kind', 'resource', 'detail', 'owner', 'source', 'attempted', 'callTree', 'path', 'reason'] as const satisfies readonly (keyof ResourceLoadErrorFields)[];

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

/** The fields that say where a file was asked for and what came back. */
export function fetchFailureFields(failure: RemoteFetchFailure): Pick<ResourceLoadErrorFields, 'detail' | 'attempted' | 'reason'> {
  // A plain 404 is a file that is not there; anything else did not get through.
  const missing = failure.status === 404;
  return { detail: remoteFetchFailureText(failure), attempted: failure.url, ...(missing ? {} : { reason: 'unreachable' as const }) };
}

const callTreeOf = (failure: Error): string[] | undefined => {
  const callTree = member(failure, 'callTree');
  return Array.isArray(callTree) ? callTree.filter((entry): entry is string => typeof entry === 'string' && entry !== '') : undefined;
};

/** Any failure as a resource error of the given kind and resource. */
export function toResourceLoadError(failure: unknown, kind: string, resource: string, owner?: string): ResourceLoadError {
  if (failure instanceof ResourceLoadError) return withErrorOwner(failure, owner);
  if (failure instanceof Error && failure.name === 'ScreenReferenceValidationError') {
    const path = textOr(member(failure, 'path'), undefined);
    // A screen naming a resource that does not exist is a missing data resource.
    if (member(failure, 'referenceKind') === 'resource') {
      return new ResourceLoadError({
        kind: 'data',
        resource: textOr(member(failure, 'reference'), resource) ?? resource,
        detail: path !== undefined && path !== '' ? `at ${path}` : failure.message,
        owner: textOr(member(failure, 'screenId'), owner),
        callTree: callTreeOf(failure),
        path,
      });
    }
    // An unknown action or event: the screen was found, and the check's own
    // message names the reference, the screen and the place in its file.
    const screenId = textOr(member(failure, 'screenId'), undefined);
    return new ResourceLoadError({
      kind,
      resource: screenId !== undefined ? `${screenId}.screen` : resource,
      detail: failure.message,
      owner,
      callTree: callTreeOf(failure),
      path,
      reason: 'reference',
    });
  }
  if (failure instanceof RemoteFetchError) return new ResourceLoadError({ kind, resource, owner, ...fetchFailureFields(failure.failure) });
  return new ResourceLoadError({ kind, resource, detail: failureText(failure), owner });
}

/** Announces a resource error on the window; does nothing without one. */
export function raiseResourceLoadError(failure: unknown, kind: string, resource: string, owner?: string): void {
  const error = toResourceLoadError(failure, kind, resource, owner);
  if (typeof window === 'undefined' || typeof CustomEvent !== 'function') return;
  window.dispatchEvent(new CustomEvent(pageEvents.resourceLoadError, { detail: error }));
}
