import { describe, expect, it } from 'vitest';
import { ScreenReferenceValidationError } from '../config/screen-references';
import { failureText } from './failure-text';
import { RemoteFetchError } from './remote-fetch-error';
import {
  ResourceLoadError,
  raiseResourceLoadError,
  resourceLoadErrorMessage,
  toResourceLoadError,
  withErrorAttempted,
  withErrorOwner,
  withErrorSource,
} from './resource-load-error';

describe('resource load error messages', () => {
  it.each([
    [{ kind: 'screen', resource: 'orders.screen', owner: 'home.screen', detail: 'timeout' }, "'home.screen' -> sub-screen 'orders.screen' not found (timeout)"],
    [{ kind: 'screen', resource: 'orders.screen', owner: 'home.screen' }, "'home.screen' -> sub-screen 'orders.screen' not found"],
    [{ kind: 'data', resource: 'customers', owner: 'home' }, 'Screen "home" is missing resource "customers"'],
    [{ kind: 'data', resource: 'c.data.json' }, "data 'c.data.json' not found"],
    [{ kind: 'icon', resource: 'lucide:x', detail: 'invalid SVG' }, "asset 'lucide:x' not found (invalid SVG)"],
    [{ kind: 'asset', resource: 'logo.png', owner: 'a.screen' }, "'a.screen' -> asset 'logo.png' not found"],
    [{ kind: 'layout', resource: 'root', owner: 'a.screen', detail: 'bad node' }, "'a.screen' -> layout 'root' could not be rendered (bad node)"],
    [{ kind: 'layout', resource: 'root' }, "layout 'root' could not be rendered"],
  ])('%j', (fields, message) => {
    expect(resourceLoadErrorMessage(fields)).toBe(message);
    expect(new ResourceLoadError(fields).message).toBe(message);
  });
});

describe('toResourceLoadError', () => {
  it('converts plain failures and host texts', () => {
    const fromError = toResourceLoadError(new Error('boom'), 'screen', 'orders.screen', 'home.screen');
    expect(fromError).toBeInstanceOf(ResourceLoadError);
    expect(fromError.name).toBe('ResourceLoadError');
    expect(fromError.message).toBe("'home.screen' -> sub-screen 'orders.screen' not found (boom)");
    expect(toResourceLoadError('host failed', 'asset', 'a.png').detail).toBe('host failed');
  });

  it('turns a missing-resource reference into a data error', () => {
    const failure = new ScreenReferenceValidationError({
      message: 'Screen "home" is missing resource "customers" at layout.children[0].actions[0].source.',
      referenceKind: 'resource',
      screenId: 'home',
      path: 'layout.children[0].actions[0].source',
      reference: 'customers',
      callTree: ['app', '', 'home', 'customers'],
    });
    const error = toResourceLoadError(failure, 'screen', 'x.screen', 'other');
    expect(error).toMatchObject({
      kind: 'data',
      resource: 'customers',
      owner: 'home',
      detail: 'at layout.children[0].actions[0].source',
      callTree: ['app', 'home', 'customers'],
      path: 'layout.children[0].actions[0].source',
      message: 'Screen "home" is missing resource "customers" (at layout.children[0].actions[0].source)',
    });
  });

  it.each([
    ['a route screen', undefined, '/broken2', "screen 'broken2.screen' could not be shown"],
    ['a sub-screen', 'stock.screen', 'broken2.screen', "'stock.screen' -> screen 'broken2.screen' could not be shown"],
  ])('names an unknown action with the screen and the place that name it, for %s', (_case, owner, resource, start) => {
    const message = 'Screen "broken2" references unknown action "saveProdcut" at layout.children[1].events.click.actions[0].actionId.';
    const failure = new ScreenReferenceValidationError({
      message,
      referenceKind: 'action',
      screenId: 'broken2',
      path: 'layout.children[1].events.click.actions[0].actionId',
      reference: 'saveProdcut',
      callTree: ['broken2', 'saveProdcut'],
    });
    expect(toResourceLoadError(failure, 'screen', resource, owner)).toMatchObject({
      kind: 'screen',
      resource: 'broken2.screen',
      owner,
      detail: message,
      callTree: ['broken2', 'saveProdcut'],
      path: 'layout.children[1].events.click.actions[0].actionId',
      reason: 'reference',
      message: `${start} (${message})`,
    });
  });

  it.each([
    ['no answer', { url: 'http://files.test/shop/screens/a.screen.json', status: null, statusText: '', error: 'Failed to fetch' },
      "sub-screen 'a.screen' could not be fetched (GET http://files.test/shop/screens/a.screen.json failed: Failed to fetch (the server is unreachable, or it answered without a CORS header that lets this page read it))"],
    ['an error status', { url: 'http://files.test/shop/screens/a.screen.json', status: 503, statusText: 'Service Unavailable', error: '' },
      "sub-screen 'a.screen' could not be fetched (GET http://files.test/shop/screens/a.screen.json answered 503 Service Unavailable)"],
  ])('reports a screen file the web server did not give as a fetch failure with its address: %s', (_case, fetched, message) => {
    const error = toResourceLoadError(new RemoteFetchError('Screen file "a.screen.json"', fetched), 'screen', 'a.screen');
    expect(error).toMatchObject({ kind: 'screen', resource: 'a.screen', attempted: fetched.url, reason: 'unreachable', message });
  });

  it('keeps a first owner, source and attempted location', () => {
    const error = new ResourceLoadError({ kind: 'data', resource: 'c', owner: 'home' });
    const before = error.message;
    expect(toResourceLoadError(error, 'asset', 'x', 'other')).toBe(error);
    expect(error.owner).toBe('home');
    expect(error.message).toBe(before);
    const fresh = new ResourceLoadError({ kind: 'icon', resource: 'lucide:x' });
    withErrorOwner(fresh, 'a.screen');
    withErrorSource(withErrorSource(fresh, 'lucide:x'), 'other');
    withErrorAttempted(withErrorAttempted(fresh, '/shop/assets/x.svg'), 'other');
    expect(fresh).toMatchObject({ owner: 'a.screen', source: 'lucide:x', attempted: '/shop/assets/x.svg', message: "'a.screen' -> asset 'lucide:x' not found" });
  });

  it('announces a converted error on the window', () => {
    const seen: unknown[] = [];
    const listener = (event: Event) => seen.push((event as CustomEvent).detail);
    window.addEventListener('orvex:resource-load-error', listener);
    raiseResourceLoadError('gone', 'asset', 'logo.png', 'home.screen');
    window.removeEventListener('orvex:resource-load-error', listener);
    expect(seen).toHaveLength(1);
    expect((seen[0] as ResourceLoadError).message).toBe("'home.screen' -> asset 'logo.png' not found (gone)");
  });
});

describe('failureText', () => {
  it.each([
    [new Error('a'), 'a'],
    ['plain host text', 'plain host text'],
    [{ message: 'shaped' }, 'shaped'],
    [42, '42'],
    [null, 'null'],
    [Object.create(null), 'unknown error'],
  ])('%j gives %j', (failure, text) => {
    expect(failureText(failure)).toBe(text);
  });
});
