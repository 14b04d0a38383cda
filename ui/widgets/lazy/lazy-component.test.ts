import { describe, expect, it, vi } from 'vitest';
import type { AnyComponent } from '../../screen/render/component-lookup';
import { lazyComponent, loadComponentCode, readyComponent } from './lazy-component';

const Real: AnyComponent = () => ({});
const Other: AnyComponent = () => ({});

describe('lazily loaded components', () => {
  it('a stand-in is handed out until its code is loaded, then the real component; one import for the whole family', async () => {
    const load = vi.fn(async () => ({ Real, Other }));
    const first = lazyComponent('Real', load, (module) => module.Real);
    const second = lazyComponent('Other', load, (module) => module.Other);
    expect(readyComponent(first)).toBe(first);
    await loadComponentCode([first, first, Other]);
    expect(readyComponent(first)).toBe(Real);
    expect(readyComponent(second)).toBe(Other);
    expect(readyComponent(Other)).toBe(Other);
    await loadComponentCode([first, second]);
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('a failed import does not fail the loading, and is tried again', async () => {
    const load = vi.fn().mockRejectedValueOnce(new Error('offline')).mockResolvedValue({ Real });
    const stand = lazyComponent('Real', load, (module: { Real: AnyComponent }) => module.Real);
    await expect(loadComponentCode([stand])).resolves.toBeUndefined();
    expect(readyComponent(stand)).toBe(stand);
    await loadComponentCode([stand]);
    expect(readyComponent(stand)).toBe(Real);
  });
});
