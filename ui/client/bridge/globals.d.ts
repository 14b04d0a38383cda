// Page globals through which the page reaches a host.

/** The desktop host's script bridge, installed by the host before the page runs. */
interface QuillaronBridge {
  invoke(command: string, args?: unknown): Promise<unknown>;
  listen(event: string, handler: (event: { payload?: unknown }) => void): Promise<unknown> | unknown;
}

interface Window {
  __QUILLARON_BRIDGE__?: QuillaronBridge;
  /** A host supplied by a test page; see bridge/adapter.ts. */
  __ORVEX_TEST_RUNTIME__?: unknown;
}

// eslint-disable-next-line no-var
declare var __QUILLARON_BRIDGE__: QuillaronBridge | undefined;
// eslint-disable-next-line no-var
declare var __ORVEX_TEST_RUNTIME__: unknown;
