// The normalised application configuration. Every top-level key of the raw
// file is carried over; the keys typed here are the ones normalising sets.

import type { JsonRecord } from './json-record';

/** The five kinds of configured app actions. */
export type AppActionKind = 'runtime' | 'http' | 'navigate' | 'local-state' | 'exit';

export interface AppSection extends JsonRecord {
  debug: JsonRecord & { showRuntimeErrors: unknown };
}

export interface RouteDefinition extends JsonRecord {
  /** "shell" unless the file names another value. */
  chrome: unknown;
  /** "required" unless the file names another value. */
  auth: unknown;
}

/** A screen named by file: loaded when a route or an include needs it. */
export interface LazyScreenEntry extends JsonRecord {
  id: unknown;
  _filename: string;
  _isLazyLoaded: true;
}

/**
 * One configured action. Normalising fills `storeAuth` and `onSuccess`;
 * `validateAppActions` then guarantees a text `id` and a known `kind`.
 */
export interface AppActionDefinition extends JsonRecord {
  id: string;
  kind: AppActionKind;
  storeAuth: unknown;
  onSuccess: unknown;
}

export interface AppConfig extends JsonRecord {
  app: AppSection;
  routes: RouteDefinition[];
  /** Lazy entries, inline screens, or anything else the file held. */
  screens: unknown[];
  services: JsonRecord;
  data: JsonRecord & { resources: unknown[] };
  actions: AppActionDefinition[];
  auth: { unauthenticatedRoute: string; unauthorizedRoute: string };
  errorScreens: { config: string; resource: string };
  chrome: JsonRecord & { fullscreen: JsonRecord };
  lucide?: string;
}
