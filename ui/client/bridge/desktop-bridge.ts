// The page side of the desktop host's script bridge. Loaded on first use by
// the desktop adapter, so a page running in a plain browser never loads it.

function bridge(): QuillaronBridge {
  const found = globalThis.__QUILLARON_BRIDGE__;
  if (!found || typeof found.invoke !== 'function') throw new Error('The desktop host bridge is not installed.');
  return found;
}

/** Sends one command; resolves with the host's answer or rejects with its error text. */
export function bridgeInvoke(command: string, args?: unknown): Promise<unknown> {
  return bridge().invoke(command, args);
}

/**
 * Subscribes to a host event. Resolves with the function that ends the
 * subscription; rejects when the host refuses it.
 */
export async function bridgeListen(event: string, handler: (payload: unknown) => void): Promise<() => void> {
  const target = bridge();
  if (typeof target.listen !== 'function') throw new Error('The desktop host bridge cannot listen.');
  const unlisten = await target.listen(event, (delivered) => handler(delivered?.payload));
  return typeof unlisten === 'function' ? (unlisten as () => void) : () => {};
}
