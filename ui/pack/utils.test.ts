// The merger answers the same whether its tables were built ahead of the
// first call or by it.
import { describe, expect, it, vi } from 'vitest';

const lists: [string, unknown[]][] = [
  ['padding conflict', ['px-2 py-1', 'p-3']],
  ['colour after colour', ['bg-red-500 text-white', false, 'bg-teal-600']],
  ['variants keep apart', ['hover:bg-muted bg-background', 'dark:bg-slate-900']],
  ['arbitrary values', ['text-[var(--app-danger)] text-sm', 'text-[13px]']],
  ['nothing', ['', null, undefined]],
];

async function freshUtils() {
  vi.resetModules();
  return import('./utils');
}

describe('prepareClassMerge', () => {
  it('leaves every merge as it was without it', async () => {
    const cold = await freshUtils();
    const unwarmed = lists.map(([, inputs]) => cold.cn(...(inputs as never[])));
    const warm = await freshUtils();
    warm.prepareClassMerge();
    expect(lists.map(([, inputs]) => warm.cn(...(inputs as never[])))).toEqual(unwarmed);
    expect(unwarmed).toEqual(['p-3', 'text-white bg-teal-600', 'hover:bg-muted bg-background dark:bg-slate-900', 'text-[var(--app-danger)] text-[13px]', '']);
  });
});
