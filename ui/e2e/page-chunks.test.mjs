// The built page keeps the rich editor out of what it loads at start: no
// script that the entry reaches through static imports holds the editor, its
// views' runtime or its document model; they come in lazily imported chunks.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { distDir } from './support/paths.mjs';
import { richEditorMarkers, staticallyReachable } from './support/static-imports.mjs';

test('the page entry reaches no rich editor code through static imports', () => {
  const files = staticallyReachable(distDir);
  assert.ok(files.length > 0, 'no entry script');
  for (const file of files) assert.doesNotMatch(readFileSync(join(distDir, file), 'utf8'), richEditorMarkers, file);
});

// Charts, grids and carousels come with large libraries that few first screens draw.
test('the page entry reaches no chart, grid or carousel library through static imports', () => {
  for (const file of staticallyReachable(distDir)) {
    assert.doesNotMatch(readFileSync(join(distDir, file), 'utf8'), /"lc-|getCoreRowModel|embla/, file);
  }
});

// Selects, command menus, popovers, tabs and checkboxes come in chunks that a
// screen's loader fetches before that screen draws.
test('the page entry reaches no select, command menu, popover, tab or checkbox part through static imports', () => {
  for (const file of staticallyReachable(distDir)) {
    assert.doesNotMatch(readFileSync(join(distDir, file), 'utf8'), /"(select-trigger|command-input|popover-content|tabs-trigger|checkbox-indicator)"/, file);
  }
});
