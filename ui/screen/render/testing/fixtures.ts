// Small configurations and screens for the renderer's tests and harness.

import type { AppConfig } from '../../../client/base/app-config';

export function testConfig(): AppConfig {
  return {
    app: { title: 'Test', debug: { showRuntimeErrors: false } },
    routes: [],
    screens: [],
    services: {},
    data: { resources: [] },
    actions: [],
    auth: { unauthenticatedRoute: '/login', unauthorizedRoute: '/denied' },
    errorScreens: { config: 'config-error', resource: 'resource-error' },
    chrome: { fullscreen: {} },
  };
}
