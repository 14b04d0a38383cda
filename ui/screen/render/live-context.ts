// Evaluation contexts that read the stores when a value is looked up, rather
// than copies made on every change. A template or condition evaluated inside
// a reactive reader then depends on the very keys it read: a set-state that
// changes one key re-evaluates only what reads that key. Spreading or listing
// such a context reads every key, and depends on all of them.
//
// Both layerings match their copying forms (buildNodeContext, layoutContext):
// entries of the params, then entries of the local record, then named values.

import type { JsonRecord } from '../../client/base/json-record';
import type { AppConfig } from '../../client/base/app-config';
import type { EvaluationContext } from '../language';
import type { ShellValues } from './shell-values';
import { absent } from './tracked-record.svelte';

/** What a live context reads: the store records key by key. */
export interface RecordReader {
  /** The value of an own key, or `absent`. */
  lookup(key: string): unknown;
  all(): JsonRecord;
}

const missing = absent;
type Named = (key: string) => unknown;

const readers = new WeakMap<object, (key: string) => unknown>();

/** A reader of a live context's keys without going through the object (undefined for other contexts). */
export function liveReader(context: object): ((key: string) => unknown) | undefined {
  return readers.get(context);
}

const readOnly = (): boolean => false;

function liveRecord(params: () => JsonRecord, local: RecordReader, named: Named, namedKeys: () => readonly string[]): EvaluationContext {
  const lookup = (key: string): unknown => {
    const own = named(key);
    if (own !== missing) return own;
    const stored = local.lookup(key);
    if (stored !== absent) return stored;
    const record = params();
    return Object.hasOwn(record, key) ? record[key] : missing;
  };
  const value = (key: string): unknown => {
    const found = lookup(key);
    return found === missing ? undefined : found;
  };
  const context = new Proxy({} as EvaluationContext, {
    get: (_target, key) => (typeof key === 'string' ? value(key) : undefined),
    has: (_target, key) => typeof key === 'string' && lookup(key) !== missing,
    getOwnPropertyDescriptor: (_target, key) => {
      if (typeof key !== 'string') return undefined;
      const found = lookup(key);
      return found === missing ? undefined : { value: found, enumerable: true, configurable: true, writable: false };
    },
    ownKeys: () => [...new Set([...Object.keys(params()), ...Object.keys(local.all()), ...namedKeys()])],
    set: readOnly,
    defineProperty: readOnly,
    deleteProperty: readOnly,
  });
  readers.set(context, value);
  return context;
}

export interface LiveNodeParts {
  config: AppConfig;
  params: JsonRecord;
  local: RecordReader;
  global: RecordReader;
  shell: () => ShellValues;
}

const nodeNames = ['params', '$params', 'state', '$state', 'global', '$global', 'app', 'sidebarVariant', 'currentPath', 'shell'];

/** The node context (params, local entries, `params`, `state`, `global`, `app`, `sidebarVariant`, `currentPath`, `shell`), read live. */
export function liveNodeContext({ config, params, local, global, shell }: LiveNodeParts): EvaluationContext {
  const named: Named = (key) => {
    switch (key) {
      case 'params':
      case '$params':
        return params;
      case 'state':
      case '$state':
        return local.all();
      case 'global':
      case '$global':
        return global.all();
      case 'app':
        return config.app;
      case 'sidebarVariant':
        return params.sidebarVariant ?? 'desktop';
      case 'currentPath':
        return typeof params.currentPath === 'string' ? params.currentPath : shell().currentPath;
      case 'shell':
        return shell();
      default:
        return missing;
    }
  };
  return liveRecord(() => params, local, named, () => nodeNames);
}

/** The layout context (params, local entries, `params`, `state`, and `global` when there is a global store), read live. */
export function liveLayoutContext(params: () => JsonRecord, local: RecordReader, global: () => RecordReader | undefined): EvaluationContext {
  const named: Named = (key) => {
    switch (key) {
      case 'params':
      case '$params':
        return params();
      case 'state':
      case '$state':
        return local.all();
      case 'global':
      case '$global': {
        const store = global();
        return store === undefined ? missing : store.all();
      }
      default:
        return missing;
    }
  };
  const names = () => (global() === undefined ? nodeNames.slice(0, 4) : nodeNames.slice(0, 6));
  return liveRecord(params, local, named, names);
}
