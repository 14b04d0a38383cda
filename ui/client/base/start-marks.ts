// Named moments of the page's start on its performance timeline, for the
// desktop benchmark's breakdown of where a start's time goes (it reads the
// first moment of each name). Costs a timeline entry; never fails.

export function startMark(name: string): void {
  try {
    if (typeof performance !== 'undefined' && typeof performance.mark === 'function') performance.mark(name);
  } catch {
    // A measuring point must never break what it measures.
  }
}
