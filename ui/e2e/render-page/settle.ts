// How long a drawing takes until it is on screen and nothing changes any
// more, and whether anything still asks for animation frames afterwards.
// Changes are watched with a mutation observer; the drawing counts as settled
// once the frame after its last change has been rendered, so both sides of a
// comparison pay the style, layout and paint of what they drew.

let requested = 0;
const ownFrame = window.requestAnimationFrame.bind(window);
// Every frame the page asks for is counted; the watcher's own are not.
window.requestAnimationFrame = (callback) => {
  requested += 1;
  return ownFrame(callback);
};

export interface Settled {
  /** Milliseconds from the start of the drawing to the end of the rendered frame that showed its last change. */
  ms: number;
  /** Animation frames the page asked for from 500 ms to 1,500 ms after that frame (when watched). */
  lateFrames: number;
}

const wait = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * Answers the time once the next frame has been rendered: the frame's style,
 * layout and paint run in the same task as its animation frame callbacks, so
 * a task posted from a callback runs after them.
 */
function renderedFrame(): Promise<number> {
  return new Promise((resolve) =>
    ownFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        channel.port1.close();
        resolve(performance.now());
      };
      channel.port2.postMessage(null);
    }),
  );
}

/** Runs `draw` (which changes `root`'s subtree) and answers once nothing changed for `quietMs`. */
export async function timeToSettle(root: Element, draw: () => void, { watchFrames = true, quietMs = 300, limitMs = 120_000 } = {}): Promise<Settled> {
  // Whatever the caller took away is rendered before the clock starts, so
  // neither side pays for taking down the drawing before it; then the page
  // idles, so the drawing starts as from a user's action, not just after a frame.
  await renderedFrame();
  await wait(50);
  let changedAt = 0;
  const observer = new MutationObserver(() => (changedAt = performance.now()));
  observer.observe(root, { subtree: true, childList: true, attributes: true, characterData: true });
  const begin = performance.now();
  draw();
  changedAt = Math.max(changedAt, performance.now());
  let shownAt = Number.NaN;
  for (;;) {
    const rendered = await renderedFrame();
    // A change made while a frame renders (a resize observer's) shows in that frame.
    if (!(shownAt >= changedAt)) shownAt = rendered;
    if (rendered - changedAt >= quietMs || rendered - begin > limitMs) break;
  }
  observer.disconnect();
  if (!watchFrames) return { ms: shownAt - begin, lateFrames: 0 };
  const sinceShown = performance.now() - shownAt;
  if (sinceShown < 500) await wait(500 - sinceShown);
  const before = requested;
  await wait(1000);
  return { ms: shownAt - begin, lateFrames: requested - before };
}
