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

// The lookups behind every record made here, so one such record read by another skips the object.
const lookups = new WeakMap<object, (key: string) => unknown>();

/** The value of an own key of a record, or `absent`; through its lookup when it is one of these records. */
function ownValue(record: JsonRecord, key: string): unknown {
  const lookup = lookups.get(record);
  if (lookup !== undefined) return lookup(key);
  return Object.hasOwn(record, key) ? record[key] : missing;
}

/** A reader of a live context's keys without going through the object (undefined for other contexts). */
export function liveReader(context: object): ((key: string) => unknown) | undefined {
  const lookup = lookups.get(context);
  if (lookup === undefined) return undefined;
  return (key) => {
    const found = lookup(key);
    return found === missing ? undefined : found;
  };
}

const readOnly = (): boolean => false;

// What a layered record's proxy keeps: its lookup and its key list, under keys no string reaches.
const lookupOf: unique symbol = Symbol('lookup');
const keysOf: unique symbol = Symbol('keys');
interface Layers {
  [lookupOf]: (key: string) => unknown;
  [keysOf]: () => readonly string[];
}

// One handler for every layered record, so a record costs its proxy and nothing more.
const layeredHandler: ProxyHandler<Layers> = {
  get: (target, key) => {
    if (typeof key !== 'string') return undefined;
    const found = target[lookupOf](key);
    return found === missing ? undefined : found;
  },
  has: (target, key) => typeof key === 'string' && target[lookupOf](key) !== missing,
  getOwnPropertyDescriptor: (target, key) => {
    if (typeof key !== 'string') return undefined;
    const found = target[lookupOf](key);
    return found === missing ? undefined : { value: found, enumerable: true, configurable: true, writable: false };
  },
  ownKeys: (target) => [...new Set(target[keysOf]())],
  set: readOnly,
  defineProperty: readOnly,
  deleteProperty: readOnly,
};

/**
 * A read-only record whose keys are found by `lookup` (a value, or `absent`)
 * and listed by `keys`; it reads nothing until a key is asked for.
 */
export function layeredRecord(lookup: (key: string) => unknown, keys: () => readonly string[]): JsonRecord {
  const record = new Proxy({ [lookupOf]: lookup, [keysOf]: keys }, layeredHandler) as unknown as JsonRecord;
  lookups.set(record, lookup);
  return record;
}

/** Own entries over a base record: the entries first, then the base's (repeated items over their repeat's params). */
export function entriesOver(base: JsonRecord, entries: () => JsonRecord): JsonRecord {
  return layeredRecord(
    (key) => {
      const own = entries();
      return Object.hasOwn(own, key) ? own[key] : ownValue(base, key);
    },
    () => [...Object.keys(base), ...Object.keys(entries())],
  );
}

function liveRecord(params: () => JsonRecord, local: RecordReader, named: Named, namedKeys: () => readonly string[]): EvaluationContext {
  return layeredRecord(
    (key) => {
      const own = named(key);
      if (own !== missing) return own;
      const stored = local.lookup(key);
      return stored !== absent ? stored : ownValue(params(), key);
    },
    () => [...Object.keys(params()), ...Object.keys(local.all()), ...namedKeys()],
  ) as EvaluationContext;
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
