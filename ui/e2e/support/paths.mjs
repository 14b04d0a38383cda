// Folders the page's end-to-end tests use.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const e2eDir = join(dirname(fileURLToPath(import.meta.url)), '..');
export const uiDir = join(e2eDir, '..');
export const distDir = join(uiDir, 'dist');
export const fixturesDir = join(e2eDir, 'fixtures');
