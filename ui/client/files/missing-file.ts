// The error for a configuration file that no source gave: in a browser, what
// the web server answered for it (or that it did not answer), else plainly
// absent.

import { fetchFailureFields, ResourceLoadError } from '../errors/resource-load-error';
import { remoteFailure } from '../resources/remote';

export function missingFileError(kind: 'data' | 'asset', file: string, relativePath: string): ResourceLoadError {
  const fetched = remoteFailure(relativePath);
  return new ResourceLoadError({ kind, resource: file, ...(fetched ? fetchFailureFields(fetched) : {}) });
}
