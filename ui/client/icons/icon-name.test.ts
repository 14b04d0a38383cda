import { describe, expect, it } from 'vitest';
import { isLucideReference, normalizeIconName } from './icon-name';

describe('normalizeIconName', () => {
  it.each([
    ['lucide:ArrowRight', 'arrow-right'],
    ['lucide:arrow_right', 'arrow-right'],
    ['lucide: arrow right.svg', 'arrow-right'],
    ['search', 'search'],
    ['lucide:a--b', null],
    ['lucide:-a', null],
    ['lucide:../x', null],
    ['lucide:', null],
  ])('%j', (reference, name) => {
    expect(normalizeIconName(reference)).toBe(name);
  });

  it('takes only "lucide:" texts as references', () => {
    expect(isLucideReference(' lucide:search ')).toBe(true);
    expect(isLucideReference('search')).toBe(false);
    expect(isLucideReference('lucide:Ä')).toBe(false);
    expect(isLucideReference(5)).toBe(false);
  });
});
