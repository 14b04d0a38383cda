// Path data of the card's marks, written straight from screen coordinates:
// one text per line, area or series of dots instead of an element per point.

/** Two decimals: finer than any screen shows, and short to parse. */
const n = (value: number): number => Math.round(value * 100) / 100;

/**
 * `String(n(value))`, written from whole hundredths: turning a fraction into
 * text is the slow part of writing thousands of marks, and small whole numbers
 * are quick.
 */
export function t(value: number): string {
  const hundredths = Math.round(value * 100);
  if (hundredths === 0) return '0';
  const size = hundredths < 0 ? -hundredths : hundredths;
  if (!(size < 1e15)) return String(hundredths / 100);
  const whole = Math.floor(size / 100);
  const part = size - whole * 100;
  const sign = hundredths < 0 ? '-' : '';
  if (part === 0) return sign + whole;
  if (part % 10 === 0) return sign + whole + '.' + part / 10;
  return sign + whole + (part < 10 ? '.0' : '.') + part;
}

/** A polyline through the given points; a point off the scale (NaN) breaks the line there. */
export function linePath(xs: ArrayLike<number>, ys: ArrayLike<number>, indices: readonly number[]): string {
  let path = '';
  let open = false;
  for (const i of indices) {
    const x = xs[i] as number;
    const y = ys[i] as number;
    if (!Number.isFinite(x) || !Number.isFinite(y)) {
      open = false;
      continue;
    }
    path += `${open ? 'L' : 'M'}${t(x)},${t(y)}`;
    open = true;
  }
  return path;
}

/**
 * The band between a top and a bottom edge along the same xs, closed back
 * along the bottom; a point off the scale (NaN) ends one band and the next
 * finite point starts another.
 */
export function areaPath(xs: ArrayLike<number>, tops: ArrayLike<number>, bottoms: ArrayLike<number>, indices: readonly number[]): string {
  const onScale = (i: number) => Number.isFinite((xs[i] as number) + (tops[i] as number) + (bottoms[i] as number));
  let path = '';
  let k = 0;
  while (k < indices.length) {
    while (k < indices.length && !onScale(indices[k] as number)) k++;
    const from = k;
    while (k < indices.length && onScale(indices[k] as number)) k++;
    for (let j = from; j < k; j++) {
      const i = indices[j] as number;
      path += `${j === from ? 'M' : 'L'}${t(xs[i] as number)},${t(tops[i] as number)}`;
    }
    for (let j = k - 1; j >= from; j--) {
      const i = indices[j] as number;
      path += `L${t(xs[i] as number)},${t(bottoms[i] as number)}`;
    }
    if (k > from) path += 'Z';
  }
  return path;
}

/** A circle of radius r around each point, all in one path. */
export function dotsPath(xs: ArrayLike<number>, ys: ArrayLike<number>, r: number): string {
  const parts: string[] = [];
  const across = t(2 * r);
  for (let i = 0; i < xs.length; i++) {
    const x = xs[i] as number;
    const y = ys[i] as number;
    if (!Number.isFinite(x) || !Number.isFinite(y)) continue;
    parts.push(`M${t(x - r)},${t(y)}a${r},${r} 0 1,0 ${across},0a${r},${r} 0 1,0 -${across},0`);
  }
  return parts.join('');
}

export type BarEdge = 'top' | 'bottom' | 'left' | 'right' | 'none';

/** A bar with its two corners on `edge` rounded by `radius` (less where the bar is too small for it). */
export function barPath(x: number, y: number, width: number, height: number, radius: number, edge: BarEdge): string {
  const r = Math.max(0, Math.min(radius, width / 2, height / 2));
  if (r < 0.5 || edge === 'none') return `M${t(x)},${t(y)}h${t(width)}v${t(height)}h${t(-width)}Z`;
  const w = t(width - 2 * r);
  const h = t(height - 2 * r);
  const rr = t(r);
  const back = t(-n(r));
  const up = t(-n(height - 2 * r));
  const left = t(-n(width - 2 * r));
  switch (edge) {
    case 'top':
      return `M${t(x)},${t(y + r)}a${rr},${rr} 0 0 1 ${rr},${back}h${w}a${rr},${rr} 0 0 1 ${rr},${rr}v${t(height - r)}h${t(-width)}Z`;
    case 'bottom':
      return `M${t(x)},${t(y)}h${t(width)}v${t(height - r)}a${rr},${rr} 0 0 1 ${back},${rr}h${left}a${rr},${rr} 0 0 1 ${back},${back}Z`;
    case 'right':
      return `M${t(x)},${t(y)}h${t(width - r)}a${rr},${rr} 0 0 1 ${rr},${rr}v${h}a${rr},${rr} 0 0 1 ${back},${rr}h${t(-(width - r))}Z`;
    case 'left':
      return `M${t(x + r)},${t(y)}h${t(width - r)}v${t(height)}h${t(-(width - r))}a${rr},${rr} 0 0 1 ${back},${back}v${up}a${rr},${rr} 0 0 1 ${rr},${back}Z`;
  }
}
