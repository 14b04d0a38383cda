import { afterEach, describe, expect, it } from 'vitest';
import { installFakeHost, type FakeHost } from '../../test/fake-host';
import { createMapCache } from '../cache/factories';
import { registeredCaches } from '../cache/registry';
import { newCorrelationId } from '../logging/correlation';
import {
  activateConfigId,
  createPageState,
  currentConfigId,
  currentRuntimeAdapter,
  hostConfigId,
  installPageState,
  isHostAvailable,
  pageState,
} from './page-state';

const numbers = createMapCache<string, number>('cache:page-state-test');

let fake: FakeHost | null = null;
afterEach(() => {
  fake?.uninstall();
  fake = null;
  localStorage.clear();
  history.replaceState(null, '', '/');
});

describe('page state', () => {
  it('starts each page with its own ids, caches and counters', () => {
    history.replaceState(null, '', '/Shop/orders');
    localStorage.setItem('dravelin:active-config', ' crm ');
    const first = installPageState(createPageState());
    expect([currentConfigId(), hostConfigId()]).toEqual(['shop', 'crm']);
    activateConfigId('sales');
    numbers.set('a', 1);
    expect(newCorrelationId(first, 'x')).toBe('x001');

    const second = installPageState(createPageState({ configId: 'other', hostConfigId: '' }));
    expect([currentConfigId(), hostConfigId()]).toEqual(['other', '']);
    expect(numbers.has('a')).toBe(false);
    expect(newCorrelationId(second, 'x')).toBe('x001');
    expect(registeredCaches(second).map((r) => r.id)).toContain('cache:page-state-test');

    installPageState(first);
    expect([currentConfigId(), numbers.get('a')]).toEqual(['sales', 1]);
  });

  it('chooses host or browser once, when the state is made, and keeps one local event target per page', () => {
    const outsideState = installPageState(createPageState());
    expect(pageState().store).toBe('browser');
    const outside = currentRuntimeAdapter();
    expect(currentRuntimeAdapter()).toBe(outside);
    fake = installFakeHost();
    // A state made before the host stays with the browser; one made after it uses the host.
    expect([outsideState.store, isHostAvailable(), currentRuntimeAdapter()]).toEqual(['browser', false, outside]);
    installPageState(createPageState());
    expect([isHostAvailable(), pageState().store]).toEqual([true, 'host']);
    expect(currentRuntimeAdapter()).not.toBe(outside);
  });
});
