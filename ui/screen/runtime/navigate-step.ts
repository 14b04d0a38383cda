// The navigate step: the route it resolves to is pushed when it is a text.

import { evaluateExpression } from '../language';
import { guarded } from './action-context';
import { navigateTo, resolveActionValue } from './action-values';
import type { StepKind } from './step-kind';

export const navigateStep: StepKind<unknown> = {
  synchronous: true,
  describe: (step, context) => ({ actionId: 'screen:navigate', params: { kind: 'navigate', route: guarded(() => evaluateExpression(step.route, context)) } }),
  resolve: (step, context) => resolveActionValue(step.route, context),
  run(route) {
    if (typeof route === 'string' && route !== '') navigateTo(route);
  },
};
