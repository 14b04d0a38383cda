import { describe, expect, it } from 'vitest';
import type { JsonRecord } from '../../client/base/json-record';
import { testConfig } from './testing/fixtures';
import { liveItem, liveLayoutContext, liveNodeContext, liveReader, entriesOver, type RecordReader } from './live-context';
import { buildNodeContext } from './node-context';
import { layoutContext } from './layout-values';
import { buildShellValues } from './shell-values';
import { absent } from './tracked-record.svelte';

const reader = (record: JsonRecord): RecordReader => ({ lookup: (key) => (Object.hasOwn(record, key) ? record[key] : absent), all: () => record });

// Records whose keys collide with each other and with the named members, so any difference in layering shows.
const cases: { name: string; params: JsonRecord; local: JsonRecord; global: JsonRecord }[] = [
  { name: 'disjoint', params: { a: 1 }, local: { b: 2 }, global: { c: 3 } },
  { name: 'state hides params', params: { a: 'param', only: 'p' }, local: { a: 'state', u: undefined }, global: {} },
  { name: 'members hide data', params: { state: 'p', app: 'p', global: 'p' }, local: { params: 's', shell: 's', $global: 's' }, global: { g: 1 } },
  { name: 'node members from params', params: { sidebarVariant: 'mobile', currentPath: '/x' }, local: { currentPath: '/state' }, global: {} },
  { name: 'a non-text path falls back to the shell', params: { currentPath: 7 }, local: {}, global: {} },
];

// Every key of the copying form, and some it lacks, answer the same through the live form and its reader.
function expectSame(live: JsonRecord, copy: JsonRecord): void {
  expect(Object.keys(live).sort()).toEqual([...new Set(Object.keys(copy))].sort());
  const read = liveReader(live);
  for (const key of [...Object.keys(copy), 'nothing', 'toString']) {
    // A live context has no prototype members to answer for.
    const own = Object.hasOwn(copy, key) ? copy[key] : undefined;
    expect(live[key], key).toEqual(own);
    expect(key in live, key).toBe(Object.hasOwn(copy, key));
    if (read !== undefined) expect(read(key), key).toEqual(own);
  }
}

describe('live contexts are laid out as their copies', () => {
  const config = testConfig();
  const shell = buildShellValues(undefined, config);

  it.each(cases)('node context: $name', ({ params, local, global }) => {
    const live = liveNodeContext({ config, params, local: reader(local), global: reader(global), shell: () => shell });
    expectSame(live, buildNodeContext({ config, params, local, global, shell }));
  });

  it.each(cases)('repeated item: $name', ({ params, local, global }) => {
    const parent = liveNodeContext({ config, params, local: reader(local), global: reader(global), shell: () => shell });
    const own = { item: 'x', a: 'item' };
    const item = liveItem({ params, context: parent, read: liveReader(parent) }, { own });
    expect(item).toBeDefined();
    expectSame(item!.context, buildNodeContext({ config, params: { ...params, ...own }, local, global, shell }));
    expect({ ...item!.params }).toEqual({ ...entriesOver(params, { own }) });
  });

  it.each(cases)('layout context: $name', ({ params, local, global }) => {
    expectSame(liveLayoutContext(() => params, reader(local), () => reader(global)), layoutContext(params, local, global));
    expectSame(liveLayoutContext(() => params, reader(local), () => undefined), layoutContext(params, local, undefined));
  });
});
