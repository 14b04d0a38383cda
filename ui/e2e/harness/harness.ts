// The page client's modules on one global, for end-to-end tests and the
// logging benchmark: built as a single script and loaded into a blank page
// (browser tests) or into the desktop host's own page (desktop tests). The
// harness makes one page object, `page`, which the tests hand to the client's
// entry functions; a test host is in place before it is made.

import * as appActions from '../../client/actions/run-app-action';
import * as configActions from '../../client/actions/run-config-action';
import * as dispatch from '../../client/actions/dispatch';
import * as registry from '../../client/cache/registry';
import * as configId from '../../client/config-id/config-id';
import * as assetFiles from '../../client/files/asset-files';
import * as dataFiles from '../../client/files/data-files';
import * as screenFiles from '../../client/files/screen-files';
import * as log from '../../client/logging/log';
import * as loaders from '../../client/resources/loaders';
import * as remote from '../../client/resources/remote';
import * as adapter from '../../client/bridge/adapter';
import * as pageState from '../../client/page/page-state';
import * as commands from '../../client/runtime/commands';
import * as host from '../../client/runtime/host';
import * as httpAction from '../../client/services/http-action';
import * as queryResource from '../../client/services/query-resource';
import * as todoStore from '../../client/todo-store';
import * as screenRuntime from '../../screen/runtime';

declare global {
  interface Window {
    __client: Record<string, unknown>;
  }
}

const page = pageState.createPageState();

window.__client = {
  ...appActions,
  ...configActions,
  ...dispatch,
  ...registry,
  ...configId,
  ...assetFiles,
  ...dataFiles,
  ...screenFiles,
  ...log,
  ...loaders,
  ...remote,
  ...adapter,
  ...pageState,
  ...commands,
  ...host,
  ...httpAction,
  ...queryResource,
  ...todoStore,
  ...screenRuntime,
  page,
};
