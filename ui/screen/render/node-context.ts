// The evaluation context of one rendered node: its params, the local record,
// the configuration's `app`, the shell's values and the global record.

import type { JsonRecord } from '../../client/base/json-record';
import type { AppConfig } from '../../client/base/app-config';
import { buildEvaluationContext, type EvaluationContext } from '../language';
import type { ShellValues } from './shell-values';

export interface NodeContextParts {
  config: AppConfig;
  params: JsonRecord;
  local: JsonRecord;
  global: JsonRecord;
  shell: ShellValues;
}

export function buildNodeContext({ config, params, local, global, shell }: NodeContextParts): EvaluationContext {
  const sidebarVariant = params.sidebarVariant ?? 'desktop';
  const currentPath = typeof params.currentPath === 'string' ? params.currentPath : shell.currentPath;
  return buildEvaluationContext({
    params,
    state: local,
    global,
    named: { app: config.app, sidebarVariant, currentPath, shell },
  });
}
