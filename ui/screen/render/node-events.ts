// A node's event handlers: the record an event hands to screen actions, and
// the fixed order in which a handler's parts run (actions, shell command,
// browser command, navigation). Everything the handler touches is passed in,
// so the order is tested without a page.

import { isRecord, type JsonRecord } from '../../client/base/json-record';
import { isTruthy, type EvaluationContext } from '../language';
import type { NavigationItem, ShellContext } from './shell-context';

/** Component events a node may handle, with the callback prop that reports each. */
export const componentEventProps = {
  valueChange: 'onValueChange',
  checkedChange: 'onCheckedChange',
  dirtyChange: 'onDirtyChange',
  selectionChange: 'onSelectionChange',
  save: 'onSave',
} as const;

export type ComponentEventName = keyof typeof componentEventProps;

/** DOM events an element listens to. */
export const domEventNames = ['click', 'input', 'change', 'submit'] as const;

/** A value made plain: undefined becomes null, lists and records entry by entry, anything else its text. */
export function toPlainValue(value: unknown): unknown {
  if (value === undefined) return null;
  if (value === null || typeof value === 'string' || typeof value === 'number' || typeof value === 'boolean') return value;
  if (Array.isArray(value)) return value.map(toPlainValue);
  if (isRecord(value) && (Object.getPrototypeOf(value) === Object.prototype || Object.getPrototypeOf(value) === null)) {
    const out: JsonRecord = {};
    for (const key of Object.keys(value)) out[key] = toPlainValue(value[key]);
    return out;
  }
  try {
    return String(value);
  } catch {
    return '';
  }
}

const present = (value: unknown): boolean => value !== undefined && value !== null;
const firstPresent = (...values: unknown[]): unknown => values.find(present);

/** The `event` record of a component event. */
export function toEventRecord(value: unknown): JsonRecord {
  if (!isRecord(value)) return { value, checked: isTruthy(value) };
  const plain = toPlainValue(value) as JsonRecord;
  const chosen = firstPresent(plain.value, plain.markdown, plain.dirty) ?? plain;
  const checked = isTruthy(firstPresent(plain.checked, plain.dirty, plain.value) ?? chosen);
  return { value: chosen, checked, ...plain };
}

const formControls = new Set(['INPUT', 'SELECT', 'TEXTAREA']);

function formControl(target: EventTarget | null): (Element & { value?: unknown; checked?: unknown }) | null {
  return target !== null && (target as Element).tagName !== undefined && formControls.has((target as Element).tagName.toUpperCase())
    ? (target as Element & { value?: unknown })
    : null;
}

/** The `event` record of a DOM event handled at `at`: the value and checked state of a form control, else empty. */
export function domEventRecord(event: Event, at: EventTarget | null = event.currentTarget): JsonRecord {
  const control = formControl(event.target) ?? formControl(at);
  if (control === null) return {};
  return { value: control.value, checked: typeof control.checked === 'boolean' ? control.checked : false };
}

/** What a handler needs from its node. */
export interface HandlerEnvironment {
  /** The node context now. */
  context(): EvaluationContext;
  resolve(value: unknown, context: EvaluationContext): unknown;
  /** Starts the actions with the event record; does not wait. */
  runActions(actions: readonly unknown[], event: JsonRecord): void;
  navigate(route: string): void;
  shell: ShellContext | undefined;
  reload(): void;
}

function isNavigationItem(value: unknown): value is NavigationItem {
  return isRecord(value) && typeof value.id === 'string' && typeof value.label === 'string';
}

function runShellCommand(command: JsonRecord, env: HandlerEnvironment): void {
  const shell = env.shell;
  if (shell === undefined) return;
  switch (command.command) {
    case 'closeMobileNav':
      return shell.closeMobileNav();
    case 'openMobileNav':
      return shell.openMobileNav();
    case 'toggleMobileNav':
      return shell.toggleMobileNav();
    case 'navigate': {
      const route = env.resolve(command.route, env.context());
      if (typeof route === 'string') shell.navigate(route);
      return;
    }
    case 'activateNavigationItem': {
      const item = env.resolve(command.item, env.context());
      if (isNavigationItem(item)) shell.activateNavigationItem(item);
      return;
    }
  }
}

function runBrowserCommand(command: JsonRecord, env: HandlerEnvironment): void {
  if (command.command === 'reload') {
    env.reload();
  } else if (command.command === 'log') {
    const message = env.resolve(command.message, env.context());
    console.log(message === undefined || message === null ? 'ORVEX browser log event' : message);
  }
}

/**
 * Runs one handler: the DOM default prevented when asked (DOM events only),
 * the actions started, then the shell command, the browser command and the
 * navigation. A missing handler does nothing.
 */
export function runEventHandler(handler: unknown, event: JsonRecord, env: HandlerEnvironment, domEvent?: Event): void {
  if (!isRecord(handler)) return;
  if (domEvent !== undefined && handler.preventDefault === true) domEvent.preventDefault();
  if (Array.isArray(handler.actions) && handler.actions.length > 0) env.runActions(handler.actions, event);
  if (isRecord(handler.shell)) runShellCommand(handler.shell, env);
  if (isRecord(handler.browser)) runBrowserCommand(handler.browser, env);
  if (handler.navigate !== undefined) {
    const route = env.resolve(handler.navigate, env.context());
    if (typeof route === 'string') env.navigate(route);
  }
}

/** The handler of an event name in a node's `events`, read by own key. */
export function handlerOf(events: unknown, name: string): unknown {
  return isRecord(events) && Object.hasOwn(events, name) ? events[name] : undefined;
}
