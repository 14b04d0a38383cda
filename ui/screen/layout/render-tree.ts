// The render tree: the normal form the node renderer draws. Values are carried
// as the layout wrote them; they are resolved only while rendering.

export type RenderProps = Readonly<Record<string, unknown>>;
export type RenderEvents = Readonly<Record<string, unknown>>;

export interface TextRenderNode {
  readonly kind: 'text';
  /** A template, filled while rendering. */
  readonly value: string;
}

export interface ElementRenderNode {
  readonly kind: 'element';
  readonly element: string;
  readonly props?: RenderProps;
  readonly events?: RenderEvents;
  readonly children: readonly RenderTreeNode[];
  readonly when?: unknown;
  readonly registerScroll?: unknown;
}

export interface ComponentRenderNode {
  readonly kind: 'component';
  /** The catalogue key. */
  readonly component: string;
  readonly props?: RenderProps;
  readonly events?: RenderEvents;
  readonly children: readonly RenderTreeNode[];
  readonly when?: unknown;
}

export interface RepeatRenderNode {
  readonly kind: 'repeat';
  readonly forEach: { readonly items: unknown; readonly as: string; readonly index: string; readonly key?: unknown };
  /** Exactly one node: the repeated one. */
  readonly children: readonly [RenderTreeNode];
}

export interface ScreenRenderNode {
  readonly kind: 'screen';
  readonly screenId: unknown;
  readonly params?: unknown;
  readonly bindings?: unknown;
  readonly showTitle?: unknown;
  readonly wrap?: unknown;
  readonly props: RenderProps;
  readonly when?: unknown;
}

export interface RuntimeRenderNode {
  readonly kind: 'runtime';
  readonly runtime: 'ScreenPreview' | 'DynamicLayout';
  readonly props: RenderProps;
  readonly when?: unknown;
}

export interface EffectRenderNode {
  readonly kind: 'effect';
  readonly source: unknown;
  readonly immediate: boolean;
  readonly actions: readonly unknown[];
}

export type RenderTreeNode =
  | TextRenderNode
  | ElementRenderNode
  | ComponentRenderNode
  | RepeatRenderNode
  | ScreenRenderNode
  | RuntimeRenderNode
  | EffectRenderNode;

/** A copy of the members that are set: a member the layout leaves out stays out. */
export function definedMembers(members: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  // for-in over a fresh literal: no inherited keys, and no entry arrays to collect.
  for (const key in members) {
    const value = members[key];
    if (value !== undefined) out[key] = value;
  }
  return out;
}

/** A render node from its members, leaving out the ones that are not set. */
export function renderNode<T extends RenderTreeNode = RenderTreeNode>(members: Record<string, unknown> & { kind: T['kind'] }): T {
  return definedMembers(members) as unknown as T;
}
