// What kind a layout node is, and which keys each kind may carry. Layouts are
// written by hand, so the key lists are closed: a misspelt key is an error,
// not a silently ignored value.

import { catalogueAcceptsProp, isCatalogueKey } from './catalogue';

export const htmlNodeTypes: ReadonlySet<string> = new Set([
  'a', 'article', 'aside', 'details', 'div', 'dl', 'dt', 'dd', 'form', 'h1', 'h2',
  'h3', 'h4', 'header', 'label', 'main', 'nav', 'output', 'p', 'section', 'span', 'summary',
]);

export const htmlNodeKeys: ReadonlySet<string> = new Set([
  'type', 'when', 'forEach', 'props', 'events', 'child', 'children', 'registerScroll',
]);

export const htmlAttributeNames: ReadonlySet<string> = new Set([
  'class', 'style', 'id', 'role', 'title', 'tabindex', 'hidden', 'href', 'target',
  'rel', 'for', 'method', 'action', 'autocomplete', 'novalidate', 'name',
]);

export const componentNodeKeys: ReadonlySet<string> = new Set([
  'type', 'when', 'forEach', 'props', 'events', 'child', 'children',
]);

export const elementTagNames: readonly string[] = Object.freeze([
  'a', 'article', 'aside', 'button', 'defs', 'details', 'div', 'dl', 'dt', 'dd', 'form',
  'h1', 'h2', 'h3', 'h4', 'header', 'input', 'label', 'line', 'linearGradient', 'main',
  'nav', 'option', 'output', 'p', 'path', 'section', 'select', 'span', 'stop', 'summary', 'svg',
]);

const specialKeyList = {
  element: 'when element class style props events child children registerScroll',
  screen: 'when className style screenId params bindings showTitle wrap',
  Slot: 'when className style name screenId params showTitle loadingText emptyText',
  'Carousel.Root': 'when className style opts orientation child children',
  'Carousel.Content': 'when className style child children',
  'Carousel.Item': 'when className style child children',
  'Carousel.Indicators':
    'when className buttonClassName activeButtonClassName inactiveButtonClassName ariaLabel buttonAriaLabel autoNextMs actions',
  'Carousel.Previous': 'when className label icon variant size actions',
  'Carousel.Next': 'when className label icon variant size actions',
  ScreenPreview: 'when className style source emptyText errorText',
  DataTable:
    'when className style data toolbar rowsPerPage keyField identity selectedSummary pageSummary columns query edit previewRows',
} as const;

export type SpecialNodeType = keyof typeof specialKeyList;

// Every special kind also takes `type` and `forEach`.
const specialNodeKeys: ReadonlyMap<string, ReadonlySet<string>> = new Map(
  Object.entries(specialKeyList).map(([type, keys]) => [type, new Set(['type', 'forEach', ...keys.split(' ')])]),
);

export function isSpecialNodeType(type: unknown): type is SpecialNodeType {
  return typeof type === 'string' && specialNodeKeys.has(type);
}

export type NodeKind = 'html' | 'component' | 'special' | 'unsupported';

/** The kind a node's `type` gives it; special types win over their catalogue entries. */
export function nodeKindOf(type: unknown): NodeKind {
  if (typeof type !== 'string') return 'unsupported';
  if (htmlNodeTypes.has(type)) return 'html';
  if (specialNodeKeys.has(type)) return 'special';
  if (isCatalogueKey(type)) return 'component';
  return 'unsupported';
}

/** An attribute an HTML node may carry at its top level. */
export function isHtmlAttributeKey(key: string): boolean {
  return htmlAttributeNames.has(key) || key.startsWith('aria-') || key.startsWith('data-');
}

/** Whether a node of this (supported) type may carry this key. */
export function isAllowedNodeKey(kind: NodeKind, type: string, key: string): boolean {
  switch (kind) {
    case 'html':
      return htmlNodeKeys.has(key) || isHtmlAttributeKey(key);
    case 'component':
      return componentNodeKeys.has(key) || catalogueAcceptsProp(type, key);
    case 'special':
      return specialNodeKeys.get(type)?.has(key) ?? false;
    default:
      return false;
  }
}
