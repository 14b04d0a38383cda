// The two ways a service request leaves the page: through the desktop host's
// proxy (which caches GETs and answers offline from that cache), or with the
// page's own fetch in a browser. Both read the reply the same way.

import type { PageState, PageStore } from '../page/page-state';
import { requestHostService } from '../runtime/host';
import type { ServiceRequest } from '../runtime/host-types';
import { readServiceResponse, type TransportReply } from './service-response';

export interface ServiceTransport {
  /** The parsed reply, or null for an empty one. */
  requestJson(page: PageState, request: ServiceRequest): Promise<unknown>;
}

export const hostServiceTransport: ServiceTransport = {
  async requestJson(page, request) {
    const reply = await requestHostService(page, request);
    return readServiceResponse(reply, request);
  },
};

export const browserServiceTransport: ServiceTransport = {
  async requestJson(_page, request) {
    const response = await fetch(request.url, {
      method: request.method,
      headers: request.headers ?? {},
      body: request.body ?? null,
      cache: 'no-store',
    });
    const reply: TransportReply = {
      status: response.status,
      ok: response.status >= 200 && response.status <= 299,
      body: response.status === 204 ? '' : await response.text(),
    };
    return readServiceResponse(reply, request);
  },
};

const transports: Readonly<Record<PageStore, ServiceTransport>> = { host: hostServiceTransport, browser: browserServiceTransport };

/** The host's proxy when the page has a host, else the page's fetch. */
export function serviceTransport(page: PageState): ServiceTransport {
  return transports[page.store];
}
