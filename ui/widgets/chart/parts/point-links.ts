// Links of a points mark whose accessor gives a row several values (a low and
// a high, say): the library draws those as separate points of one row, and
// these are the segments between them, in the order the values came.

export interface PlacedPoint {
  x: number;
  y: number;
  data: unknown;
}

export interface PointLink {
  from: PlacedPoint;
  to: PlacedPoint;
}

/** One link between each two neighbouring points of the same row; a row with one point has none. */
export function pointLinks(points: readonly PlacedPoint[]): PointLink[] {
  const links: PointLink[] = [];
  for (let i = 1; i < points.length; i++) {
    const from = points[i - 1] as PlacedPoint;
    const to = points[i] as PlacedPoint;
    if (from.data === to.data && Number.isFinite(from.x + from.y + to.x + to.y)) links.push({ from, to });
  }
  return links;
}
