// Checks one layout node before it is transformed: its keys against its kind,
// its repeat, then its fields in a fixed order. The first problem stops the
// check, so an author always sees the same, first, message for a node.
// Children are not visited here; each is checked when it is transformed.

import { isRecord, ownValue } from '../../client/base/json-record';
import { drawnChildKeys, heldChildren } from '../../client/base/walk-layout';
import { clientEvents } from '../../client/config/screen-references';
import { isLucideReference } from '../../client/icons/icon-name';
import { isConditionalValue, isConfigAssetReference, isDynamicValue } from '../language';
import { elementTagNames, isAllowedNodeKey, nodeKindOf, type SpecialNodeType } from './node-kinds';

export type LayoutNode = Record<string, unknown>;

export class TransformValidationError extends Error {
  override name = 'TransformValidationError';
}

/** The type part of a message: the node's type when it is text, else "unknown". */
export function nodeTypeLabel(node: LayoutNode): string {
  const type = Object.hasOwn(node, 'type') ? node.type : undefined;
  return typeof type === 'string' ? type : 'unknown';
}

// A problem found inside a check; validateLayoutNode adds the node's type.
class Problem {
  constructor(readonly text: string) {}
}

function fail(text: string): never {
  throw new Problem(text);
}

/** False, 0, the empty text, null and absent. */
export function isFalseLike(value: unknown): boolean {
  return value === undefined || value === null || value === false || value === 0 || value === '';
}

type Check = (node: LayoutNode) => void;

// Field checks. Each passes when its field is absent unless it says otherwise;
// `field` is the name the message shows ("opts.align"), `key` the member read.

const record =
  (key: string): Check =>
  (node) => {
    const value = ownValue(node, key);
    if (value !== undefined && !isRecord(value)) fail(`"${key}" must be an object`);
  };

const boolean =
  (key: string): Check =>
  (node) => {
    const value = ownValue(node, key);
    if (value !== undefined && typeof value !== 'boolean') fail(`"${key}" must be a boolean`);
  };

function checkPositiveInteger(value: unknown, field: string): void {
  if (value !== undefined && !(typeof value === 'number' && Number.isInteger(value) && value > 0)) {
    fail(`"${field}" must be a positive integer`);
  }
}

const positiveInteger =
  (key: string): Check =>
  (node) =>
    checkPositiveInteger(ownValue(node, key), key);

const nonEmptyText =
  (key: string): Check =>
  (node) => {
    const value = ownValue(node, key);
    if (typeof value !== 'string' || value === '') fail(`"${key}" must be a non-empty string`);
  };

function checkTextValue(value: unknown, field: string): void {
  if (value !== undefined && typeof value !== 'string' && !isDynamicValue(value)) fail(`"${field}" must be a string`);
}

const textValue =
  (...keys: string[]): Check =>
  (node) => {
    for (const key of keys) checkTextValue(ownValue(node, key), key);
  };

function checkClassValue(value: unknown, field: string): void {
  if (typeof value === 'string') return;
  if (Array.isArray(value)) {
    for (const part of value) checkClassValue(part, field);
    return;
  }
  if (isConditionalValue(value)) {
    for (const [member, branch] of [['value', value.value], ['fallback', value.fallback]] as const) {
      if (branch !== undefined && typeof branch !== 'string' && !isDynamicValue(branch)) {
        fail(`"${field}.${member}" must be a string`);
      }
    }
    return;
  }
  if (!isDynamicValue(value)) fail(`"${field}" must be a string or conditional string expression`);
}

const classValue =
  (...keys: string[]): Check =>
  (node) => {
    for (const key of keys) {
      const value = ownValue(node, key);
      if (value !== undefined) checkClassValue(value, key);
    }
  };

function checkOneOf(value: unknown, field: string, allowed: readonly string[]): void {
  if (typeof value !== 'string' || !allowed.includes(value)) fail(`"${field}" must be one of: ${allowed.join(', ')}`);
}

const choice =
  (key: string, allowed: readonly string[]): Check =>
  (node) => {
    const value = ownValue(node, key);
    if (value === undefined) return;
    if (isConditionalValue(value)) {
      for (const [member, branch] of [['value', value.value], ['fallback', value.fallback]] as const) {
        if (branch !== undefined) checkOneOf(branch, `${key}.${member}`, allowed);
      }
      return;
    }
    if (!isDynamicValue(value)) checkOneOf(value, key, allowed);
  };

const iconReference =
  (key: string): Check =>
  (node) => {
    const value = ownValue(node, key);
    if (value === undefined || isDynamicValue(value)) return;
    if (typeof value !== 'string') fail(`"${key}" must be a string`);
    if (!isLucideReference(value) && !isConfigAssetReference(value)) {
      fail(`"${key}" must be a lucide icon reference or config asset filename`);
    }
  };

const actionList: Check = (node) => {
  const value = ownValue(node, 'actions');
  if (value !== undefined && !Array.isArray(value)) fail('"actions" must be an array');
};

const events: Check = (node) => {
  const value = ownValue(node, 'events');
  if (value === undefined) return;
  if (!isRecord(value)) fail('"events" must be an object');
  for (const name of Object.keys(value)) {
    if (!Object.hasOwn(clientEvents, name)) fail(`unknown client event "${name}"`);
  }
};

const isChild = (value: unknown): boolean => typeof value === 'string' || isRecord(value);

// Where the children are is the layout walker's to say; the checks here are of their shape.
const children: Check = (node) => {
  const held = heldChildren(node, drawnChildKeys);
  if (held.length > 1) fail('"child" and "children" cannot be used together');
  for (const { key, value } of held) {
    if (key === 'child') {
      if (!isChild(value)) fail('"child" must be a string or node object');
    } else {
      if (!Array.isArray(value)) fail('"children" must be an array');
      if (!value.every(isChild)) fail('"children" must contain strings or node objects');
    }
  }
};

// An "element" node must name its tag: without one it would become an element
// named "undefined".
const elementTag: Check = (node) => checkOneOf(ownValue(node, 'element'), 'element', elementTagNames);

const carouselOptions: Check = (node) => {
  const opts = ownValue(node, 'opts');
  if (isFalseLike(opts) || !isRecord(opts)) return;
  const align = ownValue(opts, 'align');
  if (align !== undefined) checkOneOf(align, 'opts.align', ['start', 'center', 'end']);
  const loop = ownValue(opts, 'loop');
  if (loop !== undefined && typeof loop !== 'boolean') fail('"opts.loop" must be a boolean');
};

const orientation: Check = (node) => {
  const value = ownValue(node, 'orientation');
  if (value !== undefined) checkOneOf(value, 'orientation', ['horizontal', 'vertical']);
};

const rowsPerPage: Check = (node) => {
  const value = ownValue(node, 'rowsPerPage');
  if (!isDynamicValue(value)) checkPositiveInteger(value, 'rowsPerPage');
};

/** A record setting that may also be switched off or given as a dynamic value. */
function settingRecord(node: LayoutNode, key: string): LayoutNode | undefined {
  const value = ownValue(node, key);
  if (isFalseLike(value) || isDynamicValue(value)) return undefined;
  return value as LayoutNode;
}

const identity: Check = (node) => {
  const value = settingRecord(node, 'identity');
  if (value === undefined) return;
  if (!isRecord(value)) fail('"identity" must be an object');
  checkTextValue(ownValue(value, 'keyField'), 'identity.keyField');
};

const toolbar: Check = (node) => {
  const value = settingRecord(node, 'toolbar');
  if (!isRecord(value)) return;
  for (const key of ['label', 'searchPlaceholder', 'createLabel']) checkTextValue(ownValue(value, key), `toolbar.${key}`);
};

const columns: Check = (node) => {
  const value = ownValue(node, 'columns');
  if (!Array.isArray(value) && !isDynamicValue(value)) fail('"columns" must be an array or dynamic expression');
};

const forEach: Check = (node) => {
  if (!Object.hasOwn(node, 'forEach')) return;
  const repeat = node.forEach;
  if (!isRecord(repeat)) fail('"forEach" must be an object');
  if (!Object.hasOwn(repeat, 'items')) fail('"forEach.items" is required');
  for (const key of ['as', 'index']) {
    const value = ownValue(repeat, key);
    if (value !== undefined && typeof value !== 'string') fail(`"forEach.${key}" must be a string`);
  }
  const key = ownValue(repeat, 'key');
  if (key !== undefined && typeof key !== 'string' && !isRecord(key)) {
    fail('"forEach.key" must be a string, ref, logic or computed expression');
  }
};

const carouselPartChecks: readonly Check[] = [classValue('className', 'style'), children];
const carouselButtonChecks: readonly Check[] = [
  textValue('label'),
  iconReference('icon'),
  choice('variant', ['primary', 'outline', 'ghost']),
  choice('size', ['sm', 'icon']),
  actionList,
  classValue('className'),
];

const htmlChecks: readonly Check[] = [record('props'), events, boolean('registerScroll'), children];
const componentChecks: readonly Check[] = [record('props'), events, children];

const specialChecks: Readonly<Record<SpecialNodeType, readonly Check[]>> = {
  element: [elementTag, classValue('class', 'style'), record('props'), events, boolean('registerScroll'), children],
  'Carousel.Content': carouselPartChecks,
  'Carousel.Item': carouselPartChecks,
  screen: [nonEmptyText('screenId'), boolean('showTitle'), boolean('wrap'), classValue('className', 'style')],
  Slot: [
    nonEmptyText('name'),
    textValue('screenId'),
    boolean('showTitle'),
    textValue('loadingText', 'emptyText'),
    classValue('className', 'style'),
  ],
  ScreenPreview: [textValue('emptyText', 'errorText'), classValue('className', 'style')],
  'Carousel.Root': [classValue('className', 'style'), children, carouselOptions, orientation],
  'Carousel.Indicators': [
    classValue('className', 'buttonClassName', 'activeButtonClassName', 'inactiveButtonClassName'),
    textValue('ariaLabel', 'buttonAriaLabel'),
    positiveInteger('autoNextMs'),
    actionList,
  ],
  'Carousel.Previous': carouselButtonChecks,
  'Carousel.Next': carouselButtonChecks,
  DataTable: [
    classValue('className', 'style'),
    rowsPerPage,
    textValue('keyField'),
    identity,
    textValue('selectedSummary', 'pageSummary'),
    toolbar,
    columns,
  ],
};

function checkNode(node: LayoutNode): void {
  const type = ownValue(node, 'type');
  const kind = nodeKindOf(type);
  if (kind === 'unsupported') fail(`unsupported node type "${String(type)}"`);
  const typeText = type as string;
  for (const key of Object.keys(node)) {
    if (!isAllowedNodeKey(kind, typeText, key)) fail(`unsupported property "${key}"`);
  }
  forEach(node);
  const checks = kind === 'html' ? htmlChecks : kind === 'component' ? componentChecks : specialChecks[typeText as SpecialNodeType];
  for (const check of checks) check(node);
}

/** Throws a TransformValidationError naming the node's first problem; children are not visited. */
export function validateLayoutNode(node: LayoutNode): void {
  // A screen may hold anything where a node belongs; what is no object has no type.
  if (!isRecord(node)) throw new TransformValidationError('unknown: unsupported node type "undefined"');
  try {
    checkNode(node);
  } catch (error) {
    if (error instanceof Problem) throw new TransformValidationError(`${nodeTypeLabel(node)}: ${error.text}`);
    throw error;
  }
}
