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
