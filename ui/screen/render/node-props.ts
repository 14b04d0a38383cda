// Resolving a node's props once per context change, with a failure kept to
// the node: the node draws nothing and the console says why.

import { valueReads, type EvaluationContext, type ReadPath } from '../language';
import { propCatalogue } from './component-lookup';
import { dependsOnContext, resolveComponentProps, supportedProps } from './node-values';
import { consolePrefix } from '../../client/base/page-names';

export type PropsResult = { ok: true; props: Record<string, unknown> } | { ok: false };

/** The props a node keeps: a component's unsupported props are dropped here, once. */
export function keptProps(props: Readonly<Record<string, unknown>> | undefined, component?: string): Readonly<Record<string, unknown>> {
  if (props === undefined) return {};
  return component === undefined ? props : supportedProps(component, props, propCatalogue);
}

export function resolveNodeProps(props: Readonly<Record<string, unknown>>, context: EvaluationContext, label: string, component?: string): PropsResult {
  try {
    return { ok: true, props: resolveComponentProps(props, context, component, propCatalogue) };
  } catch (error) {
    console.error(`${consolePrefix} props of ${label} could not be resolved; the node is left out:`, error);
    return { ok: false };
  }
}

const noContext: EvaluationContext = Object.freeze({}) as EvaluationContext;

/**
 * A resolver of a node's props against a context getter; props that depend on
 * nothing are resolved without reading the context, so a state change does
 * not resolve them again.
 */
export interface PropsResolver {
  (context: () => EvaluationContext): PropsResult;
  /** The result of props that depend on nothing; undefined when they do. */
  readonly fixed: PropsResult | undefined;
  /** The context paths the props read, or null when that cannot be told from the props. */
  readonly reads: readonly ReadPath[] | null;
}

/** The paths that resolving the props reads (props passed as written read nothing), or null. */
function propReads(props: Readonly<Record<string, unknown>>, component: string | undefined): ReadPath[] | null {
  const reads: ReadPath[] = [];
  for (const key of Object.keys(props)) {
    if (component !== undefined && propCatalogue.resolution(component, key) === 'defer') continue;
    const found = valueReads(props[key]);
    if (found === null) return null;
    reads.push(...found);
  }
  return reads;
}

export function propsResolver(props: Readonly<Record<string, unknown>>, label: string, component?: string): PropsResolver {
  if (dependsOnContext(props)) {
    return Object.assign((context: () => EvaluationContext) => resolveNodeProps(props, context(), label, component), { fixed: undefined, reads: propReads(props, component) });
  }
  const fixed = resolveNodeProps(props, noContext, label, component);
  return Object.assign(() => fixed, { fixed, reads: [] });
}
