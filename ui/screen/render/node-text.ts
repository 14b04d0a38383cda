// What a text node shows, for both ways a tree is drawn: its value as
// written, or its template filled from the node's scope (fillTemplate).

import { templatePieces, type TemplatePiece } from '../language';

/** The pieces of a text node's template, or null when the value has no placeholder and shows as written. */
export function textPieces(value: string): readonly TemplatePiece[] | null {
  return value.includes('{{') ? templatePieces(value) : null;
}
