// The built page keeps the rich editor out of what it loads at start: no
// script that the entry reaches through static imports holds the editor, its
// views' runtime or its document model; they come in lazily imported chunks.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { distDir, uiDir } from './support/paths.mjs';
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

// The form library and the families the first screens seldom draw (input
// groups, items, tables, text areas) load with the screen that names
// them; a form element's state waits for the library the same way.
test('the page entry reaches neither the form library nor input group, item, table or text area parts', () => {
  for (const file of staticallyReachable(distDir)) {
    const text = readFileSync(join(distDir, file), 'utf8');
    assert.ok(!/This page has no server to post forms to|Cannot stringify POJOs with symbolic keys/.test(text), `${file} holds the form library`);
    const part = /"data-slot":"(input-group-addon|item-media|table-caption|textarea)"/.exec(text);
    assert.equal(part, null, `${file} holds the part ${part?.[1]}`);
  }
});

// The sidebar, dialogs, sheets, tooltips and labels come with the headless
// parts' library; chrome draws the sidebar only around routed screens, so a
// fullscreen start screen never waits for it.
test('the page entry reaches no sidebar, dialog, sheet, tooltip or label part through static imports', () => {
  for (const file of staticallyReachable(distDir)) {
    const part = /"(sidebar-wrapper|dialog-content|sheet-content|tooltip-content)"|"data-slot":"label"/.exec(readFileSync(join(distDir, file), 'utf8'));
    assert.equal(part, null, `${file} holds the part ${part?.[0]}`);
  }
});

// The grid engine (loading, paging, editing a grid's rows) comes with the first
// grid command; the pack's variant tables only join classes, so the one class
// merger the entry holds is the pack's own.
test('the page entry reaches neither the grid engine nor a second class merger', () => {
  const merger = readFileSync(join(uiDir, 'node_modules/tailwind-merge/dist/bundle-mjs.mjs'), 'utf8');
  const mergerTable = /["']font-stretch["']/g;
  const perCopy = merger.match(mergerTable)?.length ?? 0;
  assert.ok(perCopy > 0, 'the class merger no longer names the marker');
  let copies = 0;
  for (const file of staticallyReachable(distDir)) {
    const text = readFileSync(join(distDir, file), 'utf8');
    assert.ok(!/editingRowId|creatingRowId/.test(text), `${file} holds the grid engine`);
    copies += (text.match(mergerTable)?.length ?? 0) / perCopy;
  }
  assert.equal(copies, 1, 'copies of the class merger in the entry');
});
