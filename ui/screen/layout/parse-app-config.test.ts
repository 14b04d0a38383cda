import { describe, expect, it } from 'vitest';
import { isConfigFailureRecord } from '../../client/config/config-error';
import { errorScreenFile, defaultFullscreenClassName } from '../../client/config/normalize';
import { ScreenReferenceValidationError } from '../../client/config/screen-references';
import { parseAppConfig } from './parse-app-config';
import { collectScreenIncludes } from './screen-includes';

/** A configuration that passes every check; tests change one thing in it. */
function validRaw(overrides: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    app: { name: 'Shop', description: 'A shop' },
    routes: [
      { path: '/login', screenId: 'login', auth: 'public' },
      { path: '/home', screenId: 'home' },
    ],
    screens: ['login.screen.json', 'home.screen.json', 'config-error.screen.json', 'resource-error.screen.json'],
    ...overrides,
  };
}

function thrownBy(fn: () => unknown): unknown {
  try {
    fn();
  } catch (error) {
    return error;
  }
  throw new Error('expected a failure');
}

function deepFreeze<T>(value: T): T {
  if (typeof value === 'object' && value !== null) {
    Object.values(value).forEach(deepFreeze);
    Object.freeze(value);
  }
  return value;
}

describe('parseAppConfig refusals with an issue', () => {
  const errorScreens = ['config-error.screen.json', 'resource-error.screen.json'];
  it.each([
    ['an array', [], 'Invalid ORVEX app configuration', 'root', 'invalid_config'],
    ['null', null, 'Invalid ORVEX app configuration', 'root', 'invalid_config'],
    ['an array app', { app: [], routes: [], screens: [] }, '"app" must be an object.', 'root', 'invalid_config'],
    ['no routes', { app: {}, screens: [] }, '"routes" must be an array.', 'routes', 'invalid_type'],
    ['no screens', { app: {}, routes: [] }, '"screens" must be an array.', 'screens', 'invalid_type'],
    ['an ftp icon base', validRaw({ lucide: 'ftp://icons.test/' }), '"lucide" must be an http(s) URL.', 'lucide', 'invalid_url'],
    ['a scheme-relative icon base', validRaw({ lucide: '//icons.test/' }), '"lucide" must be an http(s) URL.', 'lucide', 'invalid_url'],
    ['a bare scheme', validRaw({ lucide: 'https://' }), '"lucide" must be an http(s) URL.', 'lucide', 'invalid_url'],
    [
      'no error screens',
      validRaw({ screens: ['login.screen.json', 'home.screen.json'] }),
      '"errorScreens.config" references missing screen "config-error".',
      'errorScreens.config',
      'missing_screen',
    ],
    [
      'a missing resource error screen',
      validRaw({ errorScreens: { resource: 'oops' } }),
      '"errorScreens.resource" references missing screen "oops".',
      'errorScreens.resource',
      'missing_screen',
    ],
    [
      'no routes at all',
      { app: {}, routes: [], screens: errorScreens },
      '"auth.unauthenticatedRoute" references missing route "/".',
      'auth.unauthenticatedRoute',
      'missing_route',
    ],
    [
      'an unknown unauthorized route',
      validRaw({ auth: { unauthorizedRoute: '/denied' } }),
      '"auth.unauthorizedRoute" references missing route "/denied".',
      'auth.unauthorizedRoute',
      'missing_route',
    ],
  ])('%s', (_name, raw, message, path, code) => {
    const error = thrownBy(() => parseAppConfig(raw));
    expect(error).toEqual({ message, issues: [{ path, code, message }] });
  });
});

describe('parseAppConfig refusals with a plain error', () => {
  const inline = (layout: unknown) => validRaw({
    screens: [...(validRaw().screens as unknown[]), { id: 'panel', layout }],
  });
  it.each([
    ['a route to a missing screen', validRaw({ routes: [{ path: '/x', screenId: 'nope' }] }), 'Route "/x" references missing screen "nope".'],
    [
      'a route without a screen beside an inline screen without id',
      validRaw({ routes: [{ path: '/x' }], screens: [...(validRaw().screens as unknown[]), { layout: { type: 'div' } }] }),
      'Route "/x" references missing screen "undefined".',
    ],
    ['an action without id', validRaw({ actions: [{ kind: 'exit' }] }), 'App action must define an id.'],
    ['an action with a numeric id', validRaw({ actions: [{ id: 7, kind: 'exit' }] }), 'App action must define an id.'],
    ['a system action id', validRaw({ actions: [{ id: 'sys:boot', kind: 'exit' }] }), 'App action "sys:boot" uses the reserved system action prefix "sys:".'],
    [
      'a client action id',
      validRaw({ actions: [{ id: 'screen:reset_cache', kind: 'exit' }] }),
      'App action "screen:reset_cache" is reserved by a registered screen client action.',
    ],
    ['a duplicate action', validRaw({ actions: [{ id: 'a', kind: 'exit' }, { id: 'a', kind: 'exit' }] }), 'Duplicate app action "a".'],
    ['an unknown kind', validRaw({ actions: [{ id: 'a', kind: 'shell' }] }), 'Action "a" uses unregistered kind "shell".'],
    [
      'an include of a missing screen',
      inline({ type: 'div', children: [{ type: 'div', child: { type: 'screen', screenId: 'gone' } }] }),
      'Screen "panel" includes missing screen "gone" at layout.children[0].child.',
    ],
    [
      'a recursive include',
      inline({ type: 'Slot', name: 's', screenId: 'panel' }),
      'Screen "panel" has a recursive include for "panel" at layout.',
    ],
  ])('%s', (_name, raw, message) => {
    const error = thrownBy(() => parseAppConfig(raw));
    expect(error).toBeInstanceOf(Error);
    expect((error as Error).message).toBe(message);
    expect(isConfigFailureRecord(error)).toBe(false);
  });

  it('checks actions before references, and routes before error screens', () => {
    const raw = validRaw({ actions: [{ kind: 'exit' }], routes: [{ path: '/', screenId: 'x' }], errorScreens: { config: 'y' } });
    expect((thrownBy(() => parseAppConfig(raw)) as Error).message).toBe('App action must define an id.');
    delete raw.actions;
    expect((thrownBy(() => parseAppConfig(raw)) as Error).message).toBe('Route "/" references missing screen "x".');
  });

  it('passes on screen-reference failures of inline screens unchanged', () => {
    const raw = inline({ type: 'div', events: { hover: { actions: [] } } });
    const error = thrownBy(() => parseAppConfig(raw));
    expect(error).toBeInstanceOf(ScreenReferenceValidationError);
    expect((error as ScreenReferenceValidationError).path).toBe('layout.events');
  });
});

describe('parseAppConfig defaults', () => {
  it('fills every default and keeps unknown keys', () => {
    const config = parseAppConfig(validRaw({ projectId: 'p', _meta: { configurationId: 'shop' }, services: [], data: { x: 1 } }));
    expect(config.app).toEqual({ name: 'Shop', description: 'A shop', debug: { showRuntimeErrors: false } });
    expect(config.routes).toEqual([
      { path: '/login', screenId: 'login', auth: 'public', chrome: 'shell' },
      { path: '/home', screenId: 'home', auth: 'required', chrome: 'shell' },
    ]);
    expect(config.auth).toEqual({ unauthenticatedRoute: '/login', unauthorizedRoute: '/home' });
    expect(config.errorScreens).toEqual({ config: 'config-error', resource: 'resource-error' });
    expect(config.services).toEqual({});
    expect(config.data).toEqual({ x: 1, resources: [] });
    expect(config.actions).toEqual([]);
    expect(config.chrome).toEqual({ fullscreen: { className: defaultFullscreenClassName } });
    expect(Object.hasOwn(config, 'lucide')).toBe(false);
    expect(config.projectId).toBe('p');
    expect(config._meta).toEqual({ configurationId: 'shop' });
  });

  it('shapes screen entries', () => {
    const config = parseAppConfig(validRaw({
      routes: [{ path: '/', screenId: 'home' }],
      screens: [
        'home.screen.json',
        { path: 'a/b.screen.json' },
        { id: 'x', file: 'y.json', title: 'T' },
        { _filename: 'z.SCREEN.JSON' },
        { id: 'config-error', layout: { type: 'div' } },
        'resource-error.screen.json',
        42,
      ],
    }));
    expect(config.screens).toEqual([
      { id: 'home', _filename: 'home.screen.json', _isLazyLoaded: true },
      { path: 'a/b.screen.json', id: 'a/b', _filename: 'a/b.screen.json', _isLazyLoaded: true },
      { id: 'x', file: 'y.json', title: 'T', _filename: 'y.json', _isLazyLoaded: true },
      { id: 'z.SCREEN.JSON', _filename: 'z.SCREEN.JSON', _isLazyLoaded: true },
      { id: 'config-error', layout: { type: 'div' } },
      { id: 'resource-error', _filename: 'resource-error.screen.json', _isLazyLoaded: true },
      42,
    ]);
  });

  it('keeps explicit route, auth, action and chrome values', () => {
    const config = parseAppConfig(validRaw({
      routes: [
        { path: '/a', screenId: 'home', auth: 'admin', chrome: 'fullscreen' },
        { path: '/b', screenId: 'home', auth: null, chrome: null },
      ],
      auth: { unauthenticatedRoute: '/b', extra: true },
      errorScreens: { config: '  Fail.Screen.JSON ', resource: '   ', other: 'x' },
      screens: ['home.screen.json', 'Fail.screen.json', 'resource-error.screen.json'],
      actions: [{ id: 'go', kind: 'navigate', route: '/a', onSuccess: null }],
      chrome: { sidebar: true, fullscreen: { className: null, background: { image: 'bg.png', size: 'contain' } } },
      lucide: 'HTTPS://icons.test/',
    }));
    expect(config.routes.map((r) => [r.auth, r.chrome])).toEqual([['admin', 'fullscreen'], ['required', 'shell']]);
    // The first route whose auth is not "public": "admin" counts.
    expect(config.auth).toEqual({ unauthenticatedRoute: '/b', unauthorizedRoute: '/a' });
    expect(config.errorScreens).toEqual({ config: 'Fail', resource: 'resource-error' });
    expect(config.actions).toEqual([{ id: 'go', kind: 'navigate', route: '/a', storeAuth: false, onSuccess: null }]);
    expect(config.chrome).toEqual({
      sidebar: true,
      fullscreen: { className: null, background: { image: 'bg.png', size: 'contain', position: 'center', repeat: 'no-repeat' } },
    });
    expect(config.lucide).toBe('HTTPS://icons.test/');
  });

  it('drops a non-text icon base and leaves a non-object background alone', () => {
    const config = parseAppConfig(validRaw({ lucide: 5, chrome: { fullscreen: { background: 'red' } } }));
    expect(Object.hasOwn(config, 'lucide')).toBe(false);
    expect(config.chrome.fullscreen).toEqual({ className: defaultFullscreenClassName, background: 'red' });
  });

  it('never changes the raw configuration', () => {
    const raw = validRaw({
      routes: [{ path: '/', screenId: 'home' }],
      screens: ['home.screen.json', { id: 'config-error', layout: { type: 'screen', screenId: 'home' } }, { file: 'resource-error.screen.json' }],
      actions: [{ id: 'a', kind: 'exit' }],
      chrome: { fullscreen: { background: {} } },
      app: { name: 'Shop', debug: { showRuntimeErrors: true } },
      data: { resources: [{ id: 'r' }] },
    });
    const copy = structuredClone(raw);
    const config = parseAppConfig(deepFreeze(raw));
    expect(raw).toEqual(copy);
    expect(config.app.debug).toEqual({ showRuntimeErrors: true });
  });
});

describe('errorScreenFile', () => {
  it.each([
    [undefined, 'config', 'config-error.screen.json'],
    ['text', 'resource', 'resource-error.screen.json'],
    [{ errorScreens: { config: ' Fail.Screen.JSON ' } }, 'config', 'Fail.screen.json'],
    [{ errorScreens: { config: 7, resource: 'oops' } }, 'config', 'config-error.screen.json'],
    [{ errorScreens: { resource: 'oops' } }, 'resource', 'oops.screen.json'],
    [{ errorScreens: ['x'] }, 'config', 'config-error.screen.json'],
  ] as const)('%j %s', (config, kind, file) => {
    expect(errorScreenFile(config, kind)).toBe(file);
  });
});

describe('collectScreenIncludes', () => {
  it('finds screen nodes and Slot screen ids in walk order with their paths', () => {
    const layout = {
      type: 'div',
      children: [
        { type: 'screen', screenId: 'a', params: { id: 1 } },
        { type: 'Slot', name: 's', screenId: 'b', params: ['not a record'] },
        { type: 'Slot', name: 'p', props: { screenId: 'ignored' } },
        { type: 'Slot', name: 'e', screenId: '' },
        { type: 'div', child: { type: 'screen', screenId: 'c' } },
      ],
      items: [{ type: 'screen', screenId: 'd' }],
    };
    expect(collectScreenIncludes(layout)).toEqual([
      { id: 'a', params: { id: 1 }, path: 'layout.children[0]' },
      { id: 'b', path: 'layout.children[1]' },
      { id: 'c', path: 'layout.children[4].child' },
      { id: 'd', path: 'layout.items[0]' },
    ]);
    expect(collectScreenIncludes({ type: 'toString', screenId: 'x' })).toEqual([]);
    expect(collectScreenIncludes('text')).toEqual([]);
  });
});
