// Double-brace placeholders in screen texts, and the treatment of plain-text
// prop values: "$$" escape, placeholders, then configuration-asset names.
// Results are text, never markup.

import { namedAssetUrl } from './config-assets';
import type { EvaluationContext } from './dynamic-values';
import { unescapeDollar } from './evaluate';
import { parsedCache } from './parsed-cache';
import { pathSegments, walkFrom } from './path';
import { toText } from './text';

// "{{", a path of one or more characters other than braces (shortest first, so
// white space before "}}" belongs to the placeholder), "}}".
const placeholder = /\{\{\s*([^{}]+?)\s*\}\}/g;

/** A template cut at its placeholders: literal texts, and the parsed path of each placeholder. */
export type TemplatePiece = string | { readonly segments: readonly string[] | null };

const parsedTemplates = parsedCache<readonly TemplatePiece[]>();

/** The pieces of a template, parsed once per text. */
export function templatePieces(text: string): readonly TemplatePiece[] {
  let pieces = parsedTemplates.get(text);
  if (pieces === undefined) {
    const parts: TemplatePiece[] = [];
    let last = 0;
    for (const match of text.matchAll(placeholder)) {
      if (match.index > last) parts.push(text.slice(last, match.index));
      parts.push({ segments: pathSegments(match[1]!, 'template') });
      last = match.index + match[0].length;
    }
    if (last < text.length) parts.push(text.slice(last));
    pieces = parts;
    parsedTemplates.set(text, pieces);
  }
  return pieces;
}

/** The text form of a placeholder's value: empty for null or absent. */
export function placeholderText(value: unknown): string {
  return value === undefined || value === null ? '' : toText(value);
}

/** What a template is filled from: a context, and optionally a faster reader of its top-level names. */
export interface TemplateScope {
  readonly context: EvaluationContext;
  readonly read?: ((name: string) => unknown) | undefined;
}

/**
 * The pieces with every placeholder filled ("" for null or absent). Every
 * text a screen shows is filled here, whichever way it is drawn. The context
 * is asked for only when a placeholder needs it, as a scope may make it on
 * demand.
 */
export function fillTemplate(pieces: readonly TemplatePiece[], scope: TemplateScope): string {
  const read = scope.read;
  let out = '';
  for (const piece of pieces) {
    if (typeof piece === 'string') out += piece;
    else if (piece.segments === null) continue;
    // No segment ("{{/}}") names the whole context.
    else if (read === undefined || piece.segments.length === 0) out += placeholderText(walkFrom(scope.context, piece.segments, 0));
    else out += placeholderText(walkFrom(read(piece.segments[0]!), piece.segments, 1));
  }
  return out;
}

/** The text with every placeholder filled from the context ("" for null or absent). */
export function interpolateTemplate(text: string, context: EvaluationContext): string {
  return text.includes('{{') ? fillTemplate(templatePieces(text), { context }) : text;
}

// "config-asset:" and the name: everything up to a double quote, ")", a
// single quote or ";", blanks included (so it may sit inside url(...)).
const assetReference = /config-asset:([^"');]+)/g;

/** Every "config-asset:" name replaced by its asset URL, or by the bare name when it has none. */
export function replaceConfigAssets(text: string): string {
  if (!text.includes('config-asset:')) return text;
  return text.replace(assetReference, (_match, name: string) => {
    const url = namedAssetUrl(name);
    return url === '' ? name : url;
  });
}

/** A plain-text prop value: a leading "$$" becomes "$", then placeholders, then configuration assets. */
export function resolvePropText(text: string, context: EvaluationContext): string {
  return replaceConfigAssets(interpolateTemplate(unescapeDollar(text), context));
}
