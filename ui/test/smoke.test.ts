import { describe, expect, it } from 'vitest';

describe('page test setup', () => {
  it('has an IndexedDB', () => {
    expect(typeof indexedDB.open).toBe('function');
  });
});
