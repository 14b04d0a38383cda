import { describe, expect, it } from 'vitest';
import { ResourceLoadError } from '../../client/errors/resource-load-error';
import { fallbackErrorConfig, toConfigErrorParams, toResourceErrorParams } from './error-params';

describe('toConfigErrorParams', () => {
  it.each([
    ['a refused configuration', { message: 'Bad', issues: [{ path: 'routes[0]', code: 'missing_screen', message: 'No screen', file: 'a.json' }] },
      { message: 'Bad', issues: [{ path: 'routes[0]', code: 'missing_screen', message: 'No screen', file: 'a.json', fieldPath: '' }] }],
    ['an unexpected exception', new TypeError('boom'), { message: 'boom', issues: [] }],
    ['a plain text', 'host said no', { message: 'host said no', issues: [] }],
    ['nothing', null, { message: 'Invalid application configuration.', issues: [] }],
  ])('%s', (_name, failure, params) => {
    expect(toConfigErrorParams(failure)).toEqual(params);
  });
});

describe('toResourceErrorParams', () => {
  it('takes the fields over, joins the call tree and shows the resource when the source differs', () => {
    const error = new ResourceLoadError({ kind: 'screen', resource: 'orders.screen', owner: 'home.screen', callTree: ['home', 'orders'], path: 'layout.child' });
    expect(toResourceErrorParams(error)).toEqual({
      message: "'home.screen' -> sub-screen 'orders.screen' not found", owner: 'home.screen', kind: 'screen', resource: 'orders.screen',
      source: '', attempted: '', callTree: 'home -> orders', path: 'layout.child', detail: '', showResource: true,
    });
  });

  it.each([
    ['the source equals the resource', new ResourceLoadError({ kind: 'icon', resource: 'lucide:x', source: 'lucide:x' }), false],
    ['no error', null, false],
  ])('showResource is false when %s', (_name, error, show) => {
    const params = toResourceErrorParams(error);
    expect(params.showResource).toBe(show);
    expect(params.callTree).toBe('');
  });

  it('falls back to the default message and kind', () => {
    expect(toResourceErrorParams(undefined)).toMatchObject({ message: 'Required resource not found.', kind: 'asset', resource: '' });
  });
});

describe('fallbackErrorConfig', () => {
  it('names the application "Dravelin" unless told otherwise', () => {
    expect(fallbackErrorConfig().app).toMatchObject({ id: 'orvex-error', name: 'Dravelin', description: 'ORVEX error screen', version: '0.0.0' });
    expect(fallbackErrorConfig('Shop').app.name).toBe('Shop');
    expect(fallbackErrorConfig().routes).toEqual([]);
  });
});
