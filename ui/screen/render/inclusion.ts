// Screens shown inside screens: which screen a screen node or a Slot shows,
// with which params, and what a ScreenPreview makes of its source.

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import { failureText } from '../../client/errors/failure-text';
import { toText, type EvaluationContext } from '../language';
import { SLOTS_KEY } from '../runtime';
import { isScreenObject, type ScreenDocument } from './screen-document';
import { resolveClassValue, resolveNodeValue } from './node-values';

export const includedTitleClass = 'text-xl font-semibold text-[var(--app-text)]';
export const softTextClass = 'text-sm text-[var(--app-text-soft)]';
export const dangerTextClass = 'text-sm text-[var(--app-danger)]';
export const previewMessageClass =
  'rounded border border-[var(--app-border)] bg-[var(--app-surface-muted-bg)] p-3 text-xs text-[var(--app-text-soft)]';

const textOf = (value: unknown): string => (value === undefined || value === null ? '' : toText(value));

const textOr = (value: unknown, fallback: string): string => (value === undefined || value === null ? fallback : toText(value));

/** The id a screen node names, as text; empty when it resolves to nothing. */
export function screenNodeId(screenId: unknown, context: EvaluationContext): string {
  return textOf(resolveNodeValue(screenId, context));
}

/** The params of an included screen: the node's params, its own resolved `params`, then the bindings' inputs. */
export function includedParams(nodeParams: JsonRecord, ownParams: unknown, context: EvaluationContext, inputs: JsonRecord): JsonRecord {
  const resolved = ownParams === undefined ? undefined : resolveNodeValue(ownParams, context);
  return { ...nodeParams, ...(isRecord(resolved) ? resolved : {}), ...inputs };
}

export interface SlotTarget {
  screenId: string;
  params: JsonRecord;
  showTitle: boolean;
  /** Screen id, a colon and the params as JSON: a new key starts a new load. */
  loadKey: string;
}

/** The screen a Slot shows: its assignment in the local slot map, else its own props. */
export function slotTarget(props: JsonRecord, context: EvaluationContext, nodeParams: JsonRecord): SlotTarget {
  const slots = context[SLOTS_KEY];
  const name = textOf(props.name);
  const assignment = isRecord(slots) && Object.hasOwn(slots, name) && isRecord(slots[name]) ? slots[name] : undefined;
  const screenId = textOf(assignment?.screenId ?? props.screenId);
  const params = {
    ...nodeParams,
    ...(isRecord(props.params) ? props.params : {}),
    ...(isRecord(assignment?.params) ? assignment.params : {}),
  };
  const showTitle = assignment !== undefined && assignment.showTitle != null ? Boolean(assignment.showTitle) : Boolean(props.showTitle);
  let paramsText: string;
  try {
    paramsText = JSON.stringify(params) ?? '';
  } catch {
    paramsText = '';
  }
  return { screenId, params, showTitle, loadKey: `${screenId}:${paramsText}` };
}

export type PreviewState =
  | { state: 'ready'; screen: ScreenDocument; className: string | undefined; style: string }
  | { state: 'empty' | 'error'; message: string; className: string | undefined; style: string };

/** What a ScreenPreview shows for its props. */
export function parsePreviewSource(props: JsonRecord, context: EvaluationContext): PreviewState {
  let source = resolveNodeValue(props.source, context);
  const emptyText = textOr(resolveNodeValue(props.emptyText, context), 'No screen content selected.');
  const errorText = textOr(resolveNodeValue(props.errorText, context), 'Screen preview cannot be rendered');
  const style = textOr(resolveNodeValue(props.style, context), '');
  const className = resolveClassValue(props.class, context);
  const frame = { className, style };
  if (typeof source === 'string') source = source.trim();
  if (source === '' || source === undefined || source === null) return { state: 'empty', message: emptyText, ...frame };
  if (typeof source === 'string') {
    try {
      source = JSON.parse(source);
    } catch (error) {
      return { state: 'error', message: `${errorText}: ${failureText(error)}`, ...frame };
    }
  }
  if (isScreenObject(source)) return { state: 'ready', screen: source, ...frame };
  if (isRecord(source) && typeof source.type === 'string') return { state: 'ready', screen: { layout: source }, ...frame };
  return { state: 'error', message: `${errorText}: expected a screen JSON object with a layout node.`, ...frame };
}
