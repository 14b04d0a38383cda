// The page's mutable state, in one object: the active configuration id and
// the host configuration id, whether a host or the browser holds the page's
// stores, the caches (registry and entries) and the log's correlation
// counters. The entry (index/main.ts) makes one per page and hands it down:
// the shell provides it to components through one Svelte context
// (page/page-context.ts) and passes it to what it starts; every module below
// takes the page, or the part of it that it needs, as a parameter. Whether a
// host or the browser answers is decided once, when the page is made. A unit
// test makes a page of its own, after installing any fake host.
//
// The two ids are written only through the page's activateConfig and
// sendConfigToHost, so what the host is told follows one rule.

import { correlationCounter } from '../base/correlation-counter';
import { readStoredText, writeStoredText } from '../base/local-storage';
import { activeConfigStorageKey } from '../base/page-names';
import { createDesktopRuntimeAdapter, testRuntimeAdapter, type RuntimeAdapter } from '../bridge/adapter';
import { defaultConfigId, initialConfigId, normalizeConfigId, pageConfigIdSources } from '../config-id/config-id';
import { createCacheRegistry } from './cache-registry';
import type { PageState, PageStore } from './page-types';

export type { PageState, PageStore };

/** Values a state starts with instead of those read from the page (tests). */
export interface PageStateInit {
  runtime?: RuntimeAdapter;
  configId?: string;
  hostConfigId?: string;
  /** The theme sheet's text; without one, run-time classes know Tailwind's own theme only. */
  theme?: () => Promise<string>;
}

// A build could name a default host id here; this one has none.
const buildDefaultHostConfigId = '';

function storedHostConfigId(): string {
  const stored = readStoredText(activeConfigStorageKey)?.trim() ?? '';
  return stored !== '' ? stored : buildDefaultHostConfigId;
}

export function createPageState(init: PageStateInit = {}): PageState {
  const runtime = init.runtime ?? testRuntimeAdapter() ?? createDesktopRuntimeAdapter();
  const store: PageStore = runtime.isAvailable() ? 'host' : 'browser';
  // The ids are read when the state is made, before anything is stored for the next start.
  let configId = init.configId ?? initialConfigId(pageConfigIdSources());
  let hostConfigId = init.hostConfigId ?? storedHostConfigId();
  const storage = new Map<string, unknown>();
  const page: PageState = {
    runtime,
    store,
    get configId() {
      return configId;
    },
    get hostConfigId() {
      return hostConfigId;
    },
    activateConfig(value, forHost = false) {
      configId = normalizeConfigId(value) || defaultConfigId();
      writeStoredText(activeConfigStorageKey, configId);
      if (forHost) hostConfigId = configId;
      return configId;
    },
    sendConfigToHost(id) {
      hostConfigId = id ?? configId;
    },
    caches: createCacheRegistry(() => page),
    storage<T>(id: string, make: () => T): T {
      if (!storage.has(id)) storage.set(id, make());
      return storage.get(id) as T;
    },
    theme: init.theme ?? (async () => ''),
    correlation: { actions: correlationCounter('act'), events: correlationCounter('evt') },
  };
  return page;
}
