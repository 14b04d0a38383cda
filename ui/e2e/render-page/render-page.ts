// Screens drawn by the screen renderer from screens a test hands over, with
// the events the page raises recorded; and a hand-written component of the
// benchmark's screen, for comparison. Built by e2e/support/render-page.mjs;
// never part of the page build.
import { flushSync, mount, unmount } from 'svelte';
import '../../index/app.css';
import { pageEvents } from '../../client/base/page-names';
import { createPage } from '../../index/page';
import type { JsonRecord } from '../../client/base/json-record';
import { createRuntimeState, type RuntimeState } from '../../screen/runtime';
import { testConfig } from '../../screen/render/testing/fixtures';
import type { AppConfig } from '../../client/base/app-config';
import ScreenHost from '../../screen/render/testing/ScreenHost.svelte';
import type { ScreenDocument } from '../../screen/render/screen-document';
import HandWritten from './HandWritten.svelte';
import FloorChart from './FloorChart.svelte';
import { drawHandChart, type HandChartKind } from './hand-chart';
import { timeToSettle, type Settled } from './settle';
import { pageContexts } from '../../shell/page-contexts';

const page = createPage();

interface MountOptions {
  screens?: Record<string, ScreenDocument>;
  cached?: Record<string, ScreenDocument>;
  state?: JsonRecord;
  /** Entries laid over the test configuration (services, resources, actions). */
  config?: JsonRecord;
}

declare global {
  interface Window {
    __render: {
      events: { name: string; detail: unknown }[];
      store: RuntimeState | null;
      mount(screen: ScreenDocument, options?: MountOptions): number;
      mountHandWritten(rows: number, items: number): number;
      mountFloor(part: 'line' | 'area' | 'card', rows: JsonRecord[], keys: string[]): number;
      unmount(): void;
      /** Mounts the screen and answers how long until it settled. */
      timeScreen(screen: ScreenDocument): Promise<Settled>;
      /** Draws the same marks by hand and answers how long until they settled. */
      timeHandChart(kind: HandChartKind, rows: JsonRecord[], keys: string[]): Promise<Settled>;
      /** Draws the library's smallest chart of the same lines or areas, or the pack's card around an empty plot, and answers how long until it settled. */
      timeFloor(part: 'line' | 'area' | 'card', rows: JsonRecord[], keys: string[]): Promise<Settled>;
      /** Writes the patch into the mounted store and answers the milliseconds until the element shows the text. */
      setState(patch: JsonRecord, selector: string, text: string): number;
    };
  }
}

const target = document.createElement('div');
target.id = 'render-root';
target.style.padding = '16px';
document.body.replaceChildren(target);

let current: ReturnType<typeof mount> | null = null;
const events: { name: string; detail: unknown }[] = [];
for (const name of [pageEvents.resourceLoadError, pageEvents.debugLog]) {
  window.addEventListener(name, (event) => {
    const detail = (event as CustomEvent).detail;
    events.push({ name, detail: detail instanceof Error ? { kind: (detail as Error & { kind: string }).kind, resource: (detail as Error & { resource: string }).resource, message: detail.message } : detail });
  });
}

function timed(start: () => ReturnType<typeof mount>): number {
  if (current) unmount(current);
  const begin = performance.now();
  current = start();
  flushSync();
  return performance.now() - begin;
}

window.__render = {
  events,
  store: null,
  mount(screen, options = {}) {
    const store = options.state ? createRuntimeState(options.state) : undefined;
    window.__render.store = store ?? null;
    return timed(() => mount(ScreenHost, { target, props: { config: { ...testConfig(), ...options.config } as AppConfig, screen, screens: options.screens, cached: options.cached, runtimeState: store }, context: pageContexts(page) }));
  },
  mountHandWritten(rows, items) {
    return timed(() => mount(HandWritten, { target, props: { rows, items } }));
  },
  mountFloor(part, rows, keys) {
    return timed(() => mount(FloorChart, { target, props: { part, rows, keys } }));
  },
  setState(patch, selector, text) {
    const store = window.__render.store;
    if (!store) throw new Error('no store mounted');
    const begin = performance.now();
    store.set({ ...store.get(), ...patch });
    flushSync();
    if (document.querySelector(selector)?.textContent !== text) throw new Error(`"${selector}" does not show "${text}"`);
    return performance.now() - begin;
  },
  unmount() {
    if (current) unmount(current);
    current = null;
  },
  timeScreen(screen) {
    window.__render.unmount();
    target.replaceChildren();
    events.splice(0);
    return timeToSettle(target, () => window.__render.mount(screen));
  },
  timeHandChart(kind, rows, keys) {
    window.__render.unmount();
    target.replaceChildren();
    return timeToSettle(target, () => drawHandChart(target, kind, rows, keys), { watchFrames: false });
  },
  timeFloor(part, rows, keys) {
    window.__render.unmount();
    target.replaceChildren();
    return timeToSettle(target, () => window.__render.mountFloor(part, rows, keys), { watchFrames: false });
  },
};
