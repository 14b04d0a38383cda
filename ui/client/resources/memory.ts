// The loaders' memory, kept for the page's lifetime and emptied only by the
// memory reset, which also releases every object URL handed out.

import { createMapCacheGroup } from '../cache/factories';
import type { RemoteFetchFailure } from '../errors/remote-fetch-error';

export interface ServerConfig {
  baseUrl?: string;
  url?: string;
}

export const runtimeMemory = createMapCacheGroup(
  'cache:runtime-resource-memory',
  () => ({
    /** Parsed JSON values and texts by resource key (JSON and text loads share it). */
    values: new Map<string, unknown>(),
    /** Object URLs (or build-time URLs, possibly empty) by resource key. */
    binaryUrls: new Map<string, string>(),
    /** The server configuration being made, for the one configuration id it was made for. */
    serverConfigs: new Map<string, Promise<ServerConfig | null>>(),
    /** Why the last fetch of a file from the web server failed, by resource key; gone once one succeeds. */
    remoteFailures: new Map<string, RemoteFetchFailure>(),
  }),
  {
    beforeClear: ({ binaryUrls }) => {
      for (const url of binaryUrls.values()) {
        if (url.startsWith('blob:')) URL.revokeObjectURL(url);
      }
    },
    stats: ({ values, binaryUrls }) => ({
      textCount: values.size,
      binaryUrlCount: binaryUrls.size,
      textFiles: [...values.keys()],
      binaryFiles: [...binaryUrls.keys()],
    }),
  },
);
