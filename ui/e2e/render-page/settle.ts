// How long a drawing takes until it is on screen and nothing changes any
// more, and whether anything still asks for animation frames afterwards.
// Changes are watched with a mutation observer; the drawing counts as settled
// at the first animation frame after its last change.

let requested = 0;
const ownFrame = window.requestAnimationFrame.bind(window);
// Every frame the page asks for is counted; the watcher's own are not.
window.requestAnimationFrame = (callback) => {
  requested += 1;
  return ownFrame(callback);
};

export interface Settled {
  /** Milliseconds from the start of the drawing to the frame that showed its last change. */
  ms: number;
  /** Animation frames the page asked for from 500 ms to 1,500 ms after that frame (when watched). */
  lateFrames: number;
}

const wait = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** Runs `draw` (which changes `root`'s subtree) and answers once nothing changed for `quietMs`. */
export async function timeToSettle(root: Element, draw: () => void, { watchFrames = true, quietMs = 300, limitMs = 120_000 } = {}): Promise<Settled> {
  let changedAt = 0;
  const observer = new MutationObserver(() => (changedAt = performance.now()));
  observer.observe(root, { subtree: true, childList: true, attributes: true, characterData: true });
  const begin = performance.now();
  draw();
  changedAt = Math.max(changedAt, performance.now());
  let shownAt = Number.NaN;
  await new Promise<void>((resolve) => {
    const frame = () => {
      const now = performance.now();
      if (!(shownAt >= changedAt)) shownAt = now;
      if (now - changedAt >= quietMs || now - begin > limitMs) resolve();
      else ownFrame(frame);
    };
    ownFrame(frame);
  });
  observer.disconnect();
  if (!watchFrames) return { ms: shownAt - begin, lateFrames: 0 };
  const sinceShown = performance.now() - shownAt;
  if (sinceShown < 500) await wait(500 - sinceShown);
  const before = requested;
  await wait(1000);
  return { ms: shownAt - begin, lateFrames: requested - before };
}
