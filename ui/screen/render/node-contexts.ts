// The two forms of a node's context that a rendered tree hands out: the live
// one for what the page shows (it depends on the keys it reads), one per
// params record; and a copy as it is now, for event handlers and the screen
// actions they start.

import { untrack } from 'svelte';
import type { JsonRecord } from '../../client/base/json-record';
import type { AppConfig } from '../../client/base/app-config';
import type { EvaluationContext } from '../language';
import { liveNodeContext } from './live-context';
import { buildNodeContext } from './node-context';
import type { ShellValues } from './shell-values';
import type { TrackedRecord } from './tracked-record.svelte';

export interface NodeContexts {
  live(params: JsonRecord): EvaluationContext;
  snapshot(params: JsonRecord): EvaluationContext;
}

export function nodeContexts(config: () => AppConfig, local: TrackedRecord, global: TrackedRecord, shell: () => ShellValues): NodeContexts {
  const lives = new WeakMap<JsonRecord, EvaluationContext>();
  return {
    live(params) {
      let context = lives.get(params);
      if (context === undefined) {
        context = liveNodeContext({ config: untrack(config), params, local, global, shell });
        lives.set(params, context);
      }
      return context;
    },
    snapshot: (params) =>
      untrack(() => buildNodeContext({ config: config(), params: { ...params }, local: local.peek(), global: global.peek(), shell: shell() })),
  };
}
