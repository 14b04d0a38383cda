// The product's own names on the page: storage keys, window event names,
// database and identifier names. Written once here, so a rename is one edit
// and no two modules can drift apart on a spelling.

/** The name the document title shows while loading and on failure. */
export const productName = 'Dravelin';

/** Local-storage key of the last active configuration id. */
export const activeConfigStorageKey = 'dravelin:active-config';

/** Local-storage key of the run-time class sheets made before (for one page build). */
export const runtimeClassesStorageKey = 'dravelin:runtime-classes';

/** Query parameters that name the configuration id, strongest first. */
export const configIdQueryParams: readonly string[] = Object.freeze(['dravelinConfig', 'config']);

/** IndexedDB database of runtime files kept by the page in a browser. */
export const browserStoreDatabaseName = 'quillaron_runtime_cache';

/** IndexedDB database of the to-do rows the page keeps itself in a browser. */
export const localTodoDatabaseName = 'quillaron_local_data';

/** The application identifier, naming the page's data root in build-time configurations. */
export const appDataRootId = 'com.quillaron.runtime.config-neutral';

/** Prefix of the page's own console lines. */
export const consolePrefix = '[orvex]';

/** Window events the page raises and listens to, by name. */
export const pageEvents = Object.freeze({
  /** A resource error raised while rendering; detail: the ResourceLoadError. */
  resourceLoadError: 'orvex:resource-load-error',
  /** An instrumentation point; detail: { actionId, phase, clientMs, params }. */
  debugLog: 'orvex:debug-log',
  /** The host replaced runtime files; the page logs it and reloads. */
  runtimeResourcesUpdated: 'dravelin:runtime-resources-updated',
} as const);

/** Description of the component-context key under which a screen renderer names its owner. */
export const resourceOwnerContextName = 'orvex-resource-owner';
