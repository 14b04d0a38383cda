// The evaluation context of one rendered node: the layering every context
// has (params, the local record, the global record), and the members only a
// node has. Those members are described once here, as readers of the node's
// parts, for the copying form below and the live form (live-context.ts).

import type { JsonRecord } from '../../client/base/json-record';
import type { AppConfig } from '../../client/base/app-config';
import { buildEvaluationContext, type EvaluationContext } from '../language';
import type { ShellValues } from './shell-values';

/** What a node's own members are read from. */
export interface NodeMemberSource {
  readonly config: AppConfig;
  params(): JsonRecord;
  shell(): ShellValues;
}

/** The members only a node context has, laid after every other member. */
export const nodeMembers: Readonly<Record<string, (source: NodeMemberSource) => unknown>> = {
  app: (source) => source.config.app,
  sidebarVariant: (source) => source.params().sidebarVariant ?? 'desktop',
  currentPath: (source) => {
    const path = source.params().currentPath;
    return typeof path === 'string' ? path : source.shell().currentPath;
  },
  shell: (source) => source.shell(),
};

export const nodeMemberNames: readonly string[] = Object.keys(nodeMembers);

export interface NodeContextParts {
  config: AppConfig;
  params: JsonRecord;
  local: JsonRecord;
  global: JsonRecord;
  shell: ShellValues;
}

export function buildNodeContext({ config, params, local, global, shell }: NodeContextParts): EvaluationContext {
  const source: NodeMemberSource = { config, params: () => params, shell: () => shell };
  const named: JsonRecord = {};
  for (const name of nodeMemberNames) named[name] = nodeMembers[name]!(source);
  return buildEvaluationContext({ params, state: local, global, named });
}
