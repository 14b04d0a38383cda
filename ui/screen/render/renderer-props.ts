// The props of the renderer components, shared by the components and by the
// contexts that hand the screen renderers to nested nodes.

import type { JsonRecord } from '../../client/base/json-record';
import type { AppConfig } from '../../client/base/app-config';
import type { PageState } from '../../client/page/page-state';
import type { Snippet } from 'svelte';
import type { EvaluationContext } from '../language';
import type { RenderTreeNode } from '../layout';
import type { RuntimeState } from '../runtime';
import type { ResolvedBinding } from './bindings';
import type { ScreenDocument } from './screen-document';
import type { NodeContexts } from './node-contexts';
import type { ShellValues } from './shell-values';
import type { TrackedRecord } from './tracked-record.svelte';

/**
 * Where a tree is drawn, handed down as one value: the page, the
 * configuration, the params of the node at hand, the stores and the screens
 * it sits inside.
 */
export interface RenderScope {
  /** The page the tree is drawn in; its actions and loads go through it. */
  readonly page: PageState;
  readonly config: AppConfig;
  readonly params: JsonRecord;
  readonly runtimeState: RuntimeState;
  /** The global store; without one the local store serves as global. */
  readonly globalRuntimeState?: RuntimeState | null;
  readonly screenStack: readonly string[];
}

/** The scope of a node below a tree's root: its global store is always settled. */
export interface NodeRenderScope extends RenderScope {
  readonly globalRuntimeState: RuntimeState;
}

export interface RenderNodeProps {
  node: RenderTreeNode;
  scope: RenderScope;
  /** Set by the layout renderers on the root node: the root applies the document theme for its layout. */
  layoutRoot?: boolean;
  /** What the parent node read, handed to its children; none at the root of a tree. */
  parent?: NodeScope;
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

/** A layout's entry: a scope whose parts have their defaults (no params, a store of its own, no enclosing screen). */
export type LayoutRendererProps = Pick<RenderScope, 'config' | 'globalRuntimeState'> &
  Partial<Pick<RenderScope, 'params' | 'runtimeState' | 'screenStack'>> & {
    node: unknown;
  };

export interface DynamicLayoutProps {
  node: unknown;
  scope: RenderScope;
}

type ScreenProps = Pick<RenderScope, 'config' | 'globalRuntimeState'> &
  Partial<Pick<RenderScope, 'params' | 'screenStack'>> & {
    screen: ScreenDocument;
    showTitle?: boolean;
    titleClassName?: string;
  };

export type ScreenRendererProps = ScreenProps & {
  runtimeState?: RuntimeState | null;
};

export type BoundScreenRendererProps = ScreenProps & {
  bindings: readonly ResolvedBinding[];
  parentRuntimeState: RuntimeState;
};

/** What RenderNode hands the part that draws a node's kind. */
export interface NodePartProps {
  scope: NodeRenderScope;
  /** The node context as it is now (a copy; it changes with every store change). */
  context: EvaluationContext;
  /** The node context read live: a reader depends on the keys it reads. */
  live: EvaluationContext;
  contexts: NodeContexts;
}

/** Draws a child node with the given params. */
export type ChildRenderer = Snippet<[RenderTreeNode, JsonRecord]>;
