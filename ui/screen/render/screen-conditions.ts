// Whether a screen's conditions hold where it is about to be drawn: evaluated
// in the scope its renderer gives the screen's nodes, made from the stores it
// is drawn with and the shell's values of that moment. A screen's loader uses
// it to wait only for the code of what that drawing shows.

import type { AppConfig } from '../../client/base/app-config';
import type { JsonRecord } from '../../client/base/json-record';
import { layoutContext } from './layout-values';
import { buildNodeContext } from './node-context';
import { whenPasses } from './node-visibility';
import { screenParams, type ScreenStores } from './screen-scope';
import type { ShellValues } from './shell-values';

export interface ConditionScope {
  config: AppConfig;
  screen: JsonRecord;
  stores: ScreenStores;
  shell: ShellValues;
  params?: JsonRecord;
}

/** Whether a node's `when` lets it draw in that scope (outside any repeat). */
export function screenConditionReader({ config, screen, stores, shell, params = {} }: ConditionScope): (when: unknown) => boolean {
  const local = stores.state.get();
  const global = stores.global?.get();
  const layoutParams = screenParams({ screen, params, global, shell });
  const context = buildNodeContext({ config, params: layoutContext(layoutParams, local, global), local, global: global ?? local, shell });
  return (when) => whenPasses(when, context);
}
