import { describe, expect, it } from 'vitest';
import { walkLayout } from './walk-layout';

const layout = {
  type: 'Stack',
  children: [
    { type: 'Text', child: { type: 'Icon' } },
    'not a node',
    { type: 'List', items: [{ type: 'Item' }, null, { type: 'Item', children: [{ type: 'Deep' }] }] },
  ],
  child: { type: 'Footer' },
};

describe('walkLayout', () => {
  it('visits nodes parent first through children, child and items, with their paths', () => {
    const seen: string[] = [];
    walkLayout(layout, 'layout', (node, path) => void seen.push(`${path} ${String(node.type)}`));
    expect(seen).toEqual([
      'layout Stack',
      'layout.children[0] Text',
      'layout.children[0].child Icon',
      'layout.children[2] List',
      'layout.children[2].items[0] Item',
      'layout.children[2].items[2] Item',
      'layout.children[2].items[2].children[0] Deep',
      'layout.child Footer',
    ]);
  });

  it('stays out of the children of a node its visitor answers false for', () => {
    const seen: string[] = [];
    walkLayout(layout, 'l', (node, path) => (seen.push(path), node.type !== 'List'));
    expect(seen).not.toContain('l.children[2].items[0]');
    expect(seen).toContain('l.child');
  });

  it('reads own keys only and skips what is not a node', () => {
    const inherited = Object.create({ children: [{ type: 'Hidden' }] }) as Record<string, unknown>;
    inherited.type = 'Box';
    const seen: unknown[] = [];
    for (const root of [inherited, null, [layout], 'x']) walkLayout(root, 'layout', (node) => void seen.push(node.type));
    expect(seen).toEqual(['Box']);
  });
});
