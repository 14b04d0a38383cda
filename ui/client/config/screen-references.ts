// Checks that a screen names only actions, data resources and client events
// that exist, so a misspelt reference stops the screen with its place in the
// file instead of failing later on a click.

import { configuredActionIds, isKnownActionId, isSystemActionId } from '../actions/definitions';
import { isRecord, ownValue } from '../base/json-record';
import { walkLayout } from '../base/walk-layout';

export type ScreenReferenceKind = 'action' | 'resource' | 'event';

export class ScreenReferenceValidationError extends Error {
  override name = 'ScreenReferenceValidationError';
  readonly referenceKind: ScreenReferenceKind;
  readonly screenId: string;
  readonly path: string;
  readonly reference?: string;
  readonly callTree: string[];

  constructor(fields: {
    message: string;
    referenceKind: ScreenReferenceKind;
    screenId: string;
    path: string;
    reference?: string;
    callTree: string[];
  }) {
    super(fields.message);
    this.referenceKind = fields.referenceKind;
    this.screenId = fields.screenId;
    this.path = fields.path;
    if (fields.reference !== undefined) this.reference = fields.reference;
    this.callTree = fields.callTree;
  }
}

/** The events a layout node may handle, by name. */
export const clientEvents: Readonly<Record<string, string>> = Object.freeze({
  click: 'Pointer activation event for clickable screen nodes.',
  input: 'Text/value input event for form-like screen nodes.',
  change: 'Committed value change event for form-like screen nodes.',
  submit: 'Form submit event for screen-composed forms.',
  valueChange: 'Component value-change event for shadcn/select-like screen nodes.',
  checkedChange: 'Component checked-state event for checkbox-like screen nodes.',
  dirtyChange: 'Component dirty-state event for editor-like screen nodes.',
  selectionChange: 'Component selection event for editor-like screen nodes.',
  save: 'Component save event for editor-like screen nodes.',
});

export interface ScreenReferenceOptions {
  params?: Record<string, unknown>;
  callTree?: string[];
}

type ReferencedConfig = { actions?: unknown; data?: unknown };

/** The ids a screen may name, gathered once per configuration rather than scanned per reference. */
interface ReferenceIds {
  actions: ReadonlySet<unknown>;
  resources: ReadonlySet<unknown>;
}

interface WalkContext {
  config: ReferencedConfig;
  ids: ReferenceIds;
  screenId: string;
  params: Record<string, unknown> | undefined;
  callTree: string[];
}

/** Throws the first bad reference in walk order: layout, effects, watchers. */
export function validateScreenReferences(
  config: ReferencedConfig,
  screen: unknown,
  options: ScreenReferenceOptions = {},
): void {
  screenReferenceValidator(config)(screen, options);
}

/**
 * validateScreenReferences for many screens of one configuration: the id sets
 * are built once, so checking every screen grows with the references alone.
 */
export function screenReferenceValidator(
  config: ReferencedConfig,
): (screen: unknown, options?: ScreenReferenceOptions) => void {
  const data = config.data;
  const resources = isRecord(data) ? ownValue(data, 'resources') : undefined;
  const ids: ReferenceIds = {
    actions: configuredActionIds(config),
    resources: new Set(Array.isArray(resources) ? resources.filter(isRecord).map((r) => r.id) : []),
  };
  return (screen, options = {}) => {
    const doc = isRecord(screen) ? screen : {};
    const id = ownValue(doc, 'id');
    const screenId = typeof id === 'string' ? id : 'unknown';
    const callTree = options.callTree && options.callTree.length > 0 ? options.callTree : [screenId];
    const ctx: WalkContext = { config, ids, screenId, params: options.params, callTree };

    walkNode(ctx, ownValue(doc, 'layout'), 'layout');
    for (const key of ['effects', 'watch']) {
      const list = ownValue(doc, key);
      if (!Array.isArray(list)) continue;
      list.forEach((entry, i) => {
        if (isRecord(entry)) walkActions(ctx, ownValue(entry, 'actions'), `${key}[${i}].actions`);
      });
    }
  };
}

function walkNode(ctx: WalkContext, layout: unknown, path: string): void {
  walkLayout(layout, path, (node, at) => {
    walkActions(ctx, ownValue(node, 'actions'), `${at}.actions`);
    const events = ownValue(node, 'events');
    if (isRecord(events)) {
      for (const [name, handler] of Object.entries(events)) {
        if (!Object.hasOwn(clientEvents, name)) {
          throw new ScreenReferenceValidationError({
            message: `Screen "${ctx.screenId}" references unknown client event "${name}" at ${at}.events.`,
            referenceKind: 'event',
            screenId: ctx.screenId,
            path: `${at}.events`,
            reference: name,
            callTree: [...ctx.callTree],
          });
        }
        if (isRecord(handler)) walkActions(ctx, ownValue(handler, 'actions'), `${at}.events.${name}.actions`);
      }
    }
    if (ownValue(node, 'type') === 'DataTable') walkGrid(ctx, node, at);
  });
}

function walkActions(ctx: WalkContext, list: unknown, path: string): void {
  if (!Array.isArray(list)) return;
  list.forEach((step, i) => {
    if (!isRecord(step)) return;
    const kind = ownValue(step, 'kind');
    if (kind === 'run-action') checkAction(ctx, ownValue(step, 'actionId'), `${path}[${i}].actionId`);
    else if (kind === 'load-record') checkResource(ctx, ownValue(step, 'source'), `${path}[${i}].source`);
    else if (kind === 'data-grid') {
      const grid = ownValue(step, 'grid');
      if (isRecord(grid)) walkGrid(ctx, grid, `${path}[${i}].grid`);
    }
  });
}

function walkGrid(ctx: WalkContext, grid: Record<string, unknown>, path: string): void {
  const data = ownValue(grid, 'data');
  if (isRecord(data)) checkResource(ctx, ownValue(data, 'source'), `${path}.data.source`);
  const edit = ownValue(grid, 'edit');
  if (isRecord(edit)) {
    for (const key of ['updateAction', 'createAction', 'deleteAction']) {
      const ref = ownValue(edit, key);
      if (ref !== undefined) checkAction(ctx, ref, `${path}.edit.${key}`);
    }
  }
  const columns = ownValue(grid, 'columns');
  if (!Array.isArray(columns)) return;
  columns.forEach((column, i) => {
    const editor = isRecord(column) ? ownValue(column, 'editor') : undefined;
    const options = isRecord(editor) ? ownValue(editor, 'optionsSource') : undefined;
    if (isRecord(options)) {
      checkResource(ctx, ownValue(options, 'source'), `${path}.columns[${i}].editor.optionsSource.source`);
    }
  });
}

function checkAction(ctx: WalkContext, ref: unknown, path: string): void {
  if (typeof ref !== 'string' || ref === '') {
    throw referenceError(ctx, 'action', path, `Screen "${ctx.screenId}" has an invalid action reference at ${path}.`);
  }
  if (isSystemActionId(ref)) {
    throw referenceError(ctx, 'action', path, `Screen "${ctx.screenId}" references system action "${ref}" at ${path}.`, ref);
  }
  if (!isKnownActionId(ctx.config, ref, ctx.ids.actions)) {
    throw referenceError(ctx, 'action', path, `Screen "${ctx.screenId}" references unknown action "${ref}" at ${path}.`, ref);
  }
}

const skipped = Symbol('skipped');

/** Reduces a resource reference to the value it names before any data is loaded. */
function staticResourceValue(ctx: WalkContext, ref: unknown): unknown {
  if (ref === undefined) return skipped;
  if (typeof ref === 'string') return ref.includes('${') ? skipped : ref;
  if (!isRecord(ref)) return ref; // null, numbers, booleans and arrays are tested as they are
  const pointer = ownValue(ref, 'ref');
  if (typeof pointer !== 'string') return skipped;
  const found = lookupParam(ctx.params, pointer);
  if (found !== undefined) return found;
  return Object.hasOwn(ref, 'fallback') ? ref.fallback : skipped;
}

function lookupParam(params: Record<string, unknown> | undefined, pointer: string): unknown {
  if (!params) return undefined;
  let current: unknown = params;
  for (const piece of pointer.split('.')) {
    if (piece === '' || !isRecord(current) || !Object.hasOwn(current, piece)) return undefined;
    current = current[piece];
  }
  return current;
}

function checkResource(ctx: WalkContext, ref: unknown, path: string): void {
  const value = staticResourceValue(ctx, ref);
  if (value === skipped) return;
  if (typeof value !== 'string' || value === '') {
    throw referenceError(ctx, 'resource', path, `Screen "${ctx.screenId}" has an invalid resource reference at ${path}.`);
  }
  if (!ctx.ids.resources.has(value)) {
    throw referenceError(ctx, 'resource', path, `Screen "${ctx.screenId}" is missing resource "${value}" at ${path}.`, value);
  }
}

function referenceError(
  ctx: WalkContext,
  referenceKind: 'action' | 'resource',
  path: string,
  message: string,
  reference?: string,
): ScreenReferenceValidationError {
  // Action and resource errors end their call tree with the offending reference.
  const callTree = reference === undefined ? [...ctx.callTree] : [...ctx.callTree, reference];
  return new ScreenReferenceValidationError({
    message,
    referenceKind,
    screenId: ctx.screenId,
    path,
    ...(reference === undefined ? {} : { reference }),
    callTree,
  });
}
