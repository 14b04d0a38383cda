// Evaluation contexts that read the stores when a value is looked up, rather
// than copies made on every change. A template or condition evaluated inside
// a reactive reader then depends on the very keys it read: a set-state that
// changes one key re-evaluates only what reads that key. Spreading or listing
// such a context reads every key, and depends on all of them.
//
// Both are laid out by the one description of a context (language/context.ts)
// that their copying forms (buildNodeContext, layoutContext) are built from.

import type { JsonRecord } from '../../client/base/json-record';
import type { AppConfig } from '../../client/base/app-config';
import { memberPart, partMembers, spreadParts, type ContextPart, type EvaluationContext } from '../language';
import { nodeMemberNames, nodeMembers, type NodeMemberSource } from './node-context';
import type { ShellValues } from './shell-values';
import { absent } from './tracked-record.svelte';

/** What a live context reads: the store records key by key. */
export interface RecordReader {
  /** The value of an own key, or `absent`. */
  lookup(key: string): unknown;
  all(): JsonRecord;
}

const missing = absent;

/** A reader of a live context's keys, undefined for an absent key. */
export type LiveReader = (key: string) => unknown;

/** The keys of a layered record: `lookup` finds one (a value, or `absent`), `keys` lists them. */
abstract class Layers {
  abstract lookup(key: string): unknown;
  abstract keys(): readonly string[];
}

// The layers behind every record made here, so one such record read by another skips the object.
const layersOf = new WeakMap<object, Layers>();

/** The value of an own key of a record, or `absent`; through its layers when they are known. */
function ownValue(record: JsonRecord, key: string, layers = layersOf.get(record)): unknown {
  if (layers !== undefined) return layers.lookup(key);
  return Object.hasOwn(record, key) ? record[key] : missing;
}

/** A reader of a live context's keys without going through the object (undefined for other contexts). */
export function liveReader(context: object): LiveReader | undefined {
  const layers = layersOf.get(context);
  return layers === undefined ? undefined : readerOf(layers);
}

function readerOf(layers: Layers): LiveReader {
  return (key) => {
    const found = layers.lookup(key);
    return found === missing ? undefined : found;
  };
}

const readOnly = (): boolean => false;

// One handler for every layered record, the layers being its target: a record costs its layers and its proxy.
const layeredHandler: ProxyHandler<Layers> = {
  get: (target, key) => {
    if (typeof key !== 'string') return undefined;
    const found = target.lookup(key);
    return found === missing ? undefined : found;
  },
  has: (target, key) => typeof key === 'string' && target.lookup(key) !== missing,
  getOwnPropertyDescriptor: (target, key) => {
    if (typeof key !== 'string') return undefined;
    const found = target.lookup(key);
    return found === missing ? undefined : { value: found, enumerable: true, configurable: true, writable: false };
  },
  ownKeys: (target) => [...new Set(target.keys())],
  // A plain record to whoever asks, not the layers' class.
  getPrototypeOf: () => Object.prototype,
  set: readOnly,
  defineProperty: readOnly,
  deleteProperty: readOnly,
};

// Registering costs more than the proxy: records whose layers their readers are handed directly skip it.
function recordOver(layers: Layers, register = true): JsonRecord {
  const record = new Proxy(layers, layeredHandler) as unknown as JsonRecord;
  if (register) layersOf.set(record, layers);
  return record;
}

/** What holds a repeated item's own entries; read on every lookup, so a holder whose entries are state is read live. */
export interface OwnEntries {
  readonly own: JsonRecord;
}

class EntriesLayers extends Layers {
  constructor(
    private readonly base: JsonRecord,
    private readonly entries: OwnEntries,
    private readonly baseLayers = layersOf.get(base),
  ) {
    super();
  }
  lookup(key: string): unknown {
    const own = this.entries.own;
    return Object.hasOwn(own, key) ? own[key] : ownValue(this.base, key, this.baseLayers);
  }
  keys(): readonly string[] {
    return [...Object.keys(this.base), ...Object.keys(this.entries.own)];
  }
}

/** Own entries over a base record: the entries first, then the base's (repeated items over their repeat's params). */
export function entriesOver(base: JsonRecord, entries: OwnEntries): JsonRecord {
  return recordOver(new EntriesLayers(base, entries));
}

// Newest spread part first: the first that has a key answers for it.
const lookupOrder = [...spreadParts].reverse();

/** A live context laid out as every context is (language/context.ts): its own members, the part members, then the spread parts' keys. */
abstract class ContextLayers extends Layers {
  /** The reader of a part, undefined when the context has no such part. */
  protected abstract part(name: ContextPart): RecordReader | undefined;
  /** A member only this kind of context has (laid after all others, so it hides them), or `absent`. */
  protected ownMember(_key: string): unknown {
    return missing;
  }
  protected ownMemberNames(): readonly string[] {
    return [];
  }
  lookup(key: string): unknown {
    const own = this.ownMember(key);
    if (own !== missing) return own;
    const named = memberPart(key);
    const whole = named === undefined ? undefined : this.part(named);
    if (whole !== undefined) return whole.all();
    for (const name of lookupOrder) {
      const reader = this.part(name);
      const found = reader === undefined ? missing : reader.lookup(key);
      if (found !== missing) return found;
    }
    return missing;
  }
  keys(): readonly string[] {
    const keys: string[] = [];
    for (const name of spreadParts) {
      const reader = this.part(name);
      if (reader !== undefined) keys.push(...Object.keys(reader.all()));
    }
    for (const [member, name] of partMembers) if (this.part(name) !== undefined) keys.push(member);
    keys.push(...this.ownMemberNames());
    return keys;
  }
}

export interface LiveNodeParts {
  config: AppConfig;
  params: JsonRecord;
  local: RecordReader;
  global: RecordReader;
  shell: () => ShellValues;
}

type SharedParts = Omit<LiveNodeParts, 'params'>;

/** The params part of a node context: through the params' layers when known, else the record's own keys. */
class ParamsReader implements RecordReader {
  constructor(private readonly layers: NodeLayers) {}
  lookup(key: string): unknown {
    const layers = this.layers;
    return layers.paramsLayers !== undefined ? layers.paramsLayers.lookup(key) : ownValue(layers.params(), key);
  }
  all(): JsonRecord {
    return this.layers.params();
  }
}

class NodeLayers extends ContextLayers implements NodeMemberSource {
  #params: JsonRecord | undefined;
  readonly config: AppConfig;
  readonly shell: () => ShellValues;
  constructor(
    readonly shared: SharedParts,
    params: JsonRecord | undefined,
    /** The layers of the params, when known (a repeated item's always are: its params record is made only when asked for). */
    readonly paramsLayers: Layers | undefined,
  ) {
    super();
    this.#params = params;
    this.config = shared.config;
    this.shell = shared.shell;
  }
  params(): JsonRecord {
    this.#params ??= recordOver(this.paramsLayers!, false);
    return this.#params;
  }
  protected part(name: ContextPart): RecordReader | undefined {
    if (name === 'params') return this.#paramsReader;
    if (name === 'state') return this.shared.local;
    return name === 'global' ? this.shared.global : undefined;
  }
  readonly #paramsReader: RecordReader = new ParamsReader(this);
  protected override ownMember(key: string): unknown {
    const read = Object.hasOwn(nodeMembers, key) ? nodeMembers[key] : undefined;
    return read === undefined ? missing : read(this);
  }
  protected override ownMemberNames(): readonly string[] {
    return nodeMemberNames;
  }
}

/** The node context (params, local entries, `params`, `state`, `global`, `app`, `sidebarVariant`, `currentPath`, `shell`), read live. */
export function liveNodeContext(parts: LiveNodeParts): EvaluationContext {
  return recordOver(new NodeLayers(parts, parts.params, layersOf.get(parts.params))) as EvaluationContext;
}

/** What the nodes below a params record read: the record, its live node context, and a reader of that context's keys. */
export interface LiveScope {
  readonly params: JsonRecord;
  readonly context: EvaluationContext;
  readonly read: LiveReader | undefined;
}

/**
 * A repeated item's scope: its own entries over its repeat's params, and the
 * node context of those, the same as entriesOver and liveNodeContext would
 * make. Both records are made only when first asked for, and never
 * registered: an item's texts read through `read`, which needs neither.
 */
class LiveItem implements LiveScope {
  #context: EvaluationContext | undefined;
  readonly read: LiveReader;
  constructor(readonly layers: NodeLayers) {
    this.read = readerOf(layers);
  }
  get params(): JsonRecord {
    return this.layers.params();
  }
  get context(): EvaluationContext {
    this.#context ??= recordOver(this.layers, false) as EvaluationContext;
    return this.#context;
  }
}

/** The scope of a repeated item under `parent`; undefined when the parent's context is not a live node context. */
export function liveItem(parent: LiveScope, entries: OwnEntries): LiveScope | undefined {
  const layers = parent instanceof LiveItem ? parent.layers : layersOf.get(parent.context);
  if (!(layers instanceof NodeLayers)) return undefined;
  const own = new EntriesLayers(layers.params(), entries, layers.paramsLayers);
  return new LiveItem(new NodeLayers(layers.shared, undefined, own));
}

class LayoutLayers extends ContextLayers {
  readonly #params: RecordReader;
  constructor(
    readParams: () => JsonRecord,
    private readonly local: RecordReader,
    private readonly global: () => RecordReader | undefined,
  ) {
    super();
    this.#params = { lookup: (key) => ownValue(readParams(), key), all: readParams };
  }
  protected part(name: ContextPart): RecordReader | undefined {
    if (name === 'params') return this.#params;
    if (name === 'state') return this.local;
    return name === 'global' ? this.global() : undefined;
  }
}

/** The layout context (params, local entries, `params`, `state`, and `global` when there is a global store), read live. */
export function liveLayoutContext(params: () => JsonRecord, local: RecordReader, global: () => RecordReader | undefined): EvaluationContext {
  return recordOver(new LayoutLayers(params, local, global)) as EvaluationContext;
}
