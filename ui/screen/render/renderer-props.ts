// The props of the renderer components, shared by the components and by the
// contexts that hand the screen renderers to nested nodes.

import type { JsonRecord } from '../../client/base/json-record';
import type { AppConfig } from '../../client/base/app-config';
import type { Snippet } from 'svelte';
import type { EvaluationContext } from '../language';
import type { RenderTreeNode } from '../layout';
import type { RuntimeState } from '../runtime';
import type { ResolvedBinding } from './bindings';
import type { ScreenDocument } from './screen-document';
import type { NodeContexts } from './node-contexts';
import type { ShellValues } from './shell-values';
import type { TrackedRecord } from './tracked-record.svelte';

export interface RenderNodeProps {
  config: AppConfig;
  node: RenderTreeNode;
  params: JsonRecord;
  runtimeState: RuntimeState;
  globalRuntimeState?: RuntimeState | null;
  screenStack: readonly string[];
  /** Set by the layout renderers on the root node: the root applies the document theme for its layout. */
  layoutRoot?: boolean;
  /** What the parent node read, handed to its children; none at the root of a tree. */
  scope?: NodeScope;
}

/** The stores' records and shell values a tree's root reads, and the context of the parent node. */
export interface NodeScope {
  local: TrackedRecord;
  global: TrackedRecord;
  shell(): ShellValues;
  contexts: NodeContexts;
  /** The parent's params: a child given the same object shares the parent's context. */
  readonly params: JsonRecord | undefined;
  context: (() => EvaluationContext) | undefined;
}

export interface LayoutRendererProps {
  config: AppConfig;
  node: unknown;
  params?: JsonRecord;
  runtimeState?: RuntimeState;
  globalRuntimeState?: RuntimeState | null;
  screenStack?: readonly string[];
}

export interface DynamicLayoutProps {
  config: AppConfig;
  node: unknown;
  params: JsonRecord;
  runtimeState: RuntimeState;
  globalRuntimeState?: RuntimeState | null;
  screenStack: readonly string[];
}

interface ScreenProps {
  config: AppConfig;
  screen: ScreenDocument;
  params?: JsonRecord;
  screenStack?: readonly string[];
  showTitle?: boolean;
  titleClassName?: string;
  globalRuntimeState?: RuntimeState | null;
}

export interface ScreenRendererProps extends ScreenProps {
  runtimeState?: RuntimeState | null;
}

export interface BoundScreenRendererProps extends ScreenProps {
  bindings: readonly ResolvedBinding[];
  parentRuntimeState: RuntimeState;
}

/** What RenderNode hands the part that draws a node's kind. */
export interface NodePartProps {
  config: AppConfig;
  params: JsonRecord;
  runtimeState: RuntimeState;
  /** The node's global store: the given one, else its local store. */
  globalRuntimeState: RuntimeState;
  screenStack: readonly string[];
  /** The node context as it is now (a copy; it changes with every store change). */
  context: EvaluationContext;
  /** The node context read live: a reader depends on the keys it reads. */
  live: EvaluationContext;
  contexts: NodeContexts;
}

/** Draws a child node with the given params. */
export type ChildRenderer = Snippet<[RenderTreeNode, JsonRecord]>;
