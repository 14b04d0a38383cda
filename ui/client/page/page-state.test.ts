import { afterEach, describe, expect, it } from 'vitest';
import { installFakeHost, type FakeHost } from '../../test/fake-host';
import { createMapCache } from '../cache/factories';
import { registeredCaches } from '../cache/registry';
import { newCorrelationId } from '../logging/correlation';
import { createPageState } from './page-state';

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
    const first = createPageState();
    expect([first.configId, first.hostConfigId]).toEqual(['shop', 'crm']);
    first.activateConfig('sales');
    numbers.set(first, 'a', 1);
    expect(newCorrelationId(first, 'x')).toBe('x001');

    const second = createPageState({ configId: 'other', hostConfigId: '' });
    expect([second.configId, second.hostConfigId]).toEqual(['other', '']);
    expect(numbers.has(second, 'a')).toBe(false);
    expect(newCorrelationId(second, 'x')).toBe('x001');
    expect(registeredCaches(second).map((r) => r.id)).toContain('cache:page-state-test');

    expect([first.configId, numbers.get(first, 'a')]).toEqual(['sales', 1]);
  });

  it('chooses host or browser once, when the state is made, and keeps one local event target per page', () => {
    const outsideState = createPageState();
    expect(outsideState.store).toBe('browser');
    const outside = outsideState.runtime;
    fake = installFakeHost();
    // A state made before the host stays with the browser; one made after it uses the host.
    expect([outsideState.store, outsideState.runtime]).toEqual(['browser', outside]);
    const inside = createPageState();
    expect(inside.store).toBe('host');
    expect(inside.runtime).not.toBe(outside);
  });
});
