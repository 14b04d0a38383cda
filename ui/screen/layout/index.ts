// The layout language: which component types exist, how a layout node is
// checked, and how it becomes the render tree the renderer draws.

export {
  baseProps,
  catalogueAcceptsProp,
  catalogueEntry,
  commonProps,
  componentCatalogue,
  isCatalogueKey,
  screenReferencePropsOf,
  type CatalogueEntry,
  type CatalogueStatus,
  type ComponentCatalogue,
  type PropResolutionMode,
} from './catalogue';
export {
  componentNodeKeys,
  elementTagNames,
  htmlAttributeNames,
  htmlNodeKeys,
  htmlNodeTypes,
  isSpecialNodeType,
  nodeKindOf,
  type NodeKind,
  type SpecialNodeType,
} from './node-kinds';
export { TransformValidationError, validateLayoutNode, type LayoutNode } from './validate-node';
export { toRenderTree, transformNode } from './transform';
export { mergeClasses } from './merge-classes';
export { expandDataTable, gridPageSizeOptions, gridStateKey, type GridAction } from './data-table';
export type {
  ComponentRenderNode,
  EffectRenderNode,
  ElementRenderNode,
  RenderEvents,
  RenderProps,
  RenderTreeNode,
  RepeatRenderNode,
  RuntimeRenderNode,
  ScreenRenderNode,
  TextRenderNode,
} from './render-tree';
