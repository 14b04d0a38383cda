// The screen renderer: render trees, layouts and screens drawn as page
// content, with the contexts a shell provides around them.

export { default as RenderNode } from './RenderNode.svelte';
export { default as LayoutRenderer } from './LayoutRenderer.svelte';
export { default as DynamicLayout } from './DynamicLayout.svelte';
export { default as ScreenRenderer } from './ScreenRenderer.svelte';
export { default as BoundScreenRenderer } from './BoundScreenRenderer.svelte';
export {
  appConfigContextKey,
  readScreenRendererContext,
  readShellContext,
  resourceOwnerContextKey,
  screenRendererContextKey,
  shellContextKey,
  type AppConfigContext,
  type NavigationItem,
  type ScreenRendererContext,
  type ShellContext,
} from './contexts';
export { provideScreenRenderers, screenRendererContext } from './renderer-context';
export { bindingParams, mergeChanged, parseScreenBindings, syncBindings, type BindingMode, type ResolvedBinding } from './bindings';
export { buildShellValues, type ShellValues } from './shell-values';
export { isScreenObject, screenOwnerLabel, type ScreenDocument } from './screen-document';
export { resolveClassValue, resolveComponentProps, resolveNodeValue } from './node-values';
export { toEventRecord, toPlainValue } from './node-events';
export { navigateFromNode } from './node-actions';
export { parsePreviewSource } from './inclusion';
export type {
  BoundScreenRendererProps,
  DynamicLayoutProps,
  LayoutRendererProps,
  RenderNodeProps,
  ScreenRendererProps,
} from './renderer-props';
