// A line of more points than the plot has pixel columns draws the same
// pixels from far fewer points: within one column only the first and last
// point and the lowest and highest one show; every point between them draws
// inside the span those four already cover. Keeping exactly those (for each
// edge of an area) changes nothing visible and makes a 50,000-point line as
// cheap to draw as one of a few thousand.

/**
 * Indices to keep, in order, of points placed at `xs` (screen x, never
 * decreasing) with one or more screen y arrays. Columns are `columnWidth`
 * screen units wide (a device pixel). Answers every index when the xs are not
 * in order or hold a value that is not a number, as the columns then mean
 * nothing.
 */
export function pixelColumnIndices(xs: ArrayLike<number>, ys: readonly ArrayLike<number>[], columnWidth = 1): number[] {
  const count = xs.length;
  const all = () => Array.from({ length: count }, (_, i) => i);
  if (count <= 2 || !(columnWidth > 0)) return all();
  const kept: number[] = [];
  let column = Number.NaN;
  let first = 0;
  let last = 0;
  const low = new Array<number>(ys.length).fill(0);
  const high = new Array<number>(ys.length).fill(0);

  const flush = () => {
    // A column of one point, the usual case below one point per pixel, keeps it.
    if (first === last) {
      kept.push(first);
      return;
    }
    const picks = [first, last];
    for (let k = 0; k < ys.length; k++) picks.push(low[k] as number, high[k] as number);
    picks.sort((a, b) => a - b);
    for (let p = 0; p < picks.length; p++) if (p === 0 || picks[p] !== picks[p - 1]) kept.push(picks[p] as number);
  };

  let previousX = -Infinity;
  for (let i = 0; i < count; i++) {
    const x = xs[i] as number;
    if (!(x >= previousX)) return all();
    previousX = x;
    for (const line of ys) if (Number.isNaN(line[i] as number)) return all();
    const at = Math.floor(x / columnWidth);
    if (at !== column) {
      if (i > 0) flush();
      column = at;
      first = i;
      low.fill(i);
      high.fill(i);
    }
    last = i;
    for (let k = 0; k < ys.length; k++) {
      const line = ys[k] as ArrayLike<number>;
      const y = line[i] as number;
      if (y < (line[low[k] as number] as number)) low[k] = i;
      if (y > (line[high[k] as number] as number)) high[k] = i;
    }
  }
  flush();
  return kept;
}
