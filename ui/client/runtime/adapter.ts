// Where host commands go: the desktop host's script bridge, or a test host
// that a test page installs as __ORVEX_TEST_RUNTIME__. Outside any host no
// command is answered and events stay on a page-local event target.

export type HostEventHandler = (payload: unknown) => void;

export interface RuntimeAdapter {
  /** True when commands can reach a host. */
  isAvailable(): boolean;
  /** The command's answer; rejects with the host's failure text. */
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Subscribes to an event; answers the function that ends the subscription. */
  listen(event: string, handler: HostEventHandler): () => void;
  /** Announces an event on the page itself; never sent to the host. */
  emit(event: string, payload: unknown): void;
}

const noop = (): void => {};

// One page-wide target for listen and emit outside the host.
const localEvents: EventTarget | null = typeof EventTarget === 'function' ? new EventTarget() : null;

function listenLocally(event: string, handler: HostEventHandler): () => void {
  if (!localEvents) return noop;
  const listener = (delivered: Event): void => {
    handler(delivered instanceof CustomEvent ? delivered.detail : undefined);
  };
  localEvents.addEventListener(event, listener);
  return () => localEvents.removeEventListener(event, listener);
}

function emitLocally(event: string, payload: unknown): void {
  if (!localEvents || typeof CustomEvent !== 'function') return;
  localEvents.dispatchEvent(new CustomEvent(event, { detail: payload }));
}

function bridgeAvailable(): boolean {
  const bridge = globalThis.__QUILLARON_BRIDGE__;
  return typeof bridge === 'object' && bridge !== null && typeof bridge.invoke === 'function';
}

// The bridge module is imported once, on the first command inside the host.
let bridgeModule: Promise<typeof import('./desktop-bridge')> | null = null;
const loadBridge = (): Promise<typeof import('./desktop-bridge')> => (bridgeModule ??= import('./desktop-bridge'));

export const desktopRuntimeAdapter: RuntimeAdapter = {
  isAvailable: bridgeAvailable,

  async invoke(command, args) {
    if (!bridgeAvailable()) throw new Error(`Runtime command "${command}" is only available inside the host runtime.`);
    const bridge = await loadBridge();
    return bridge.bridgeInvoke(command, args);
  },

  listen(event, handler) {
    if (!bridgeAvailable()) return listenLocally(event, handler);
    // The subscription completes later. Ending it before then ends it as
    // soon as it completes; a refused subscription simply never delivers.
    let ended = false;
    let unlisten: (() => void) | null = null;
    loadBridge()
      .then((bridge) =>
        bridge.bridgeListen(event, (payload) => {
          if (!ended) handler(payload);
        }),
      )
      .then(
        (end) => {
          if (ended) end();
          else unlisten = end;
        },
        noop,
      );
    return () => {
      if (ended) return;
      ended = true;
      unlisten?.();
      unlisten = null;
    };
  },

  emit: emitLocally,
};

/** The test page's host, when it supplies callable invoke and isAvailable members. */
export function testRuntimeAdapter(): RuntimeAdapter | null {
  const supplied: unknown = globalThis.__ORVEX_TEST_RUNTIME__;
  if (typeof supplied !== 'object' || supplied === null) return null;
  const host = supplied as Partial<RuntimeAdapter>;
  if (typeof host.invoke !== 'function' || typeof host.isAvailable !== 'function') return null;
  return {
    isAvailable: () => host.isAvailable!.call(host),
    invoke: async (command, args) => host.invoke!.call(host, command, args),
    listen: (event, handler) => {
      if (typeof host.listen !== 'function') return noop;
      const end: unknown = host.listen.call(host, event, handler);
      return typeof end === 'function' ? (end as () => void) : noop;
    },
    emit: (event, payload) => {
      if (typeof host.emit === 'function') host.emit.call(host, event, payload);
    },
  };
}

/** The adapter in charge right now; decided anew at every call. */
export function currentRuntimeAdapter(): RuntimeAdapter {
  return testRuntimeAdapter() ?? desktopRuntimeAdapter;
}

/** True when commands can reach a host. */
export function isHostAvailable(): boolean {
  return currentRuntimeAdapter().isAvailable();
}
