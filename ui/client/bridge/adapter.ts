// Where host commands go: the desktop host's script bridge, or a test host
// that a test page installs as __ORVEX_TEST_RUNTIME__. Outside any host no
// command is answered and events stay on a page-local event target. The page
// state chooses one adapter per page (see page/page-state.ts).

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

// A page-local event target for listen and emit outside the host.
function localEventTarget(): Pick<RuntimeAdapter, 'listen' | 'emit'> {
  const target: EventTarget | null = typeof EventTarget === 'function' ? new EventTarget() : null;
  return {
    listen(event, handler) {
      if (!target) return noop;
      const listener = (delivered: Event): void => {
        handler(delivered instanceof CustomEvent ? delivered.detail : undefined);
      };
      target.addEventListener(event, listener);
      return () => target.removeEventListener(event, listener);
    },
    emit(event, payload) {
      if (!target || typeof CustomEvent !== 'function') return;
      target.dispatchEvent(new CustomEvent(event, { detail: payload }));
    },
  };
}

function bridgeAvailable(): boolean {
  const bridge = globalThis.__QUILLARON_BRIDGE__;
  return typeof bridge === 'object' && bridge !== null && typeof bridge.invoke === 'function';
}

// The bridge module is imported once, on the first command inside the host.
let bridgeModule: Promise<typeof import('./desktop-bridge')> | null = null;
const loadBridge = (): Promise<typeof import('./desktop-bridge')> => (bridgeModule ??= import('./desktop-bridge'));

/** The desktop host's script bridge; outside the host, events stay on a target of this adapter's own. */
export function createDesktopRuntimeAdapter(): RuntimeAdapter {
  const local = localEventTarget();
  return {
    isAvailable: bridgeAvailable,

    async invoke(command, args) {
      if (!bridgeAvailable()) throw new Error(`Runtime command "${command}" is only available inside the host runtime.`);
      const bridge = await loadBridge();
      return bridge.bridgeInvoke(command, args);
    },

    listen(event, handler) {
      if (!bridgeAvailable()) return local.listen(event, handler);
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

    emit: local.emit,
  };
}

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
