// The error for a configuration file that no source gave: in a browser, what
// the web server answered for it (or that it did not answer), else plainly
// absent.

import { fetchFailureFields, ResourceLoadError } from '../errors/resource-load-error';
import type { PageState } from '../page/page-types';
import { remoteFailure } from '../resources/remote';

export function missingFileError(page: PageState, kind: 'data' | 'asset', file: string, relativePath: string): ResourceLoadError {
  const fetched = remoteFailure(page, relativePath);
  return new ResourceLoadError({ kind, resource: file, ...(fetched ? fetchFailureFields(fetched) : {}) });
}
