// Double-brace placeholders in screen texts, and the treatment of plain-text
// prop values: "$$" escape, placeholders, then configuration-asset names.
// Results are text, never markup.

import { configAssetUrl } from './config-assets';
import type { EvaluationContext } from './dynamic-values';
import { unescapeDollar } from './evaluate';
import { pathSegments, walkSegments } from './path';
import { toText } from './text';

// "{{", a path of one or more characters other than braces (shortest first, so
// white space before "}}" belongs to the placeholder), "}}".
const placeholder = /\{\{\s*([^{}]+?)\s*\}\}/g;

/** The text with every placeholder filled from the context ("" for null or absent). */
export function interpolateTemplate(text: string, context: EvaluationContext): string {
  if (!text.includes('{{')) return text;
  return text.replace(placeholder, (_match, path: string) => {
    const value = walkSegments(context, pathSegments(path, 'template'));
    return value === undefined || value === null ? '' : toText(value);
  });
}

// "config-asset:" and the name: everything up to a double quote, ")", a
// single quote or ";", blanks included (so it may sit inside url(...)).
const assetReference = /config-asset:([^"');]+)/g;

/** Every "config-asset:" name replaced by its asset URL, or by the bare name when it has none. */
export function replaceConfigAssets(text: string): string {
  if (!text.includes('config-asset:')) return text;
  return text.replace(assetReference, (_match, name: string) => {
    const url = configAssetUrl(name);
    return url === '' ? name : url;
  });
}

/** A plain-text prop value: a leading "$$" becomes "$", then placeholders, then configuration assets. */
export function resolvePropText(text: string, context: EvaluationContext): string {
  return replaceConfigAssets(interpolateTemplate(unescapeDollar(text), context));
}
