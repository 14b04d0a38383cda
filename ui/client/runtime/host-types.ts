// Records exchanged with the host through the typed wrappers.

/** One proxied HTTP service call. */
export interface ServiceRequest {
  serviceId: string;
  method: string;
  url: string;
  headers?: Record<string, string>;
  /** JSON text; null for GET and HEAD. */
  body?: string | null;
  cacheKey?: string;
}

/** The host's answer to a proxied service call. */
export interface ServiceResponse {
  status: number;
  ok: boolean;
  body: string;
  fromCache: boolean;
}

/** The answer of an app action. */
export interface ActionResult {
  rowsAffected: number;
  lastInsertId?: number | null;
  rows: unknown[];
  data?: unknown;
}

export interface ResourceSort {
  key: string;
  direction: string;
}

export interface ResourceQuery {
  resourceId: string;
  columns?: string[];
  sort?: ResourceSort;
  params?: Record<string, unknown>;
}
