// Builds the pack gallery (e2e/pack-gallery) once per process into a
// temporary folder: gallery.js (one classic script), gallery.css and
// index.html, plus `source`, a script that adds the style sheet and runs the
// gallery in a page that is already open (the desktop host's page).
//
//   const { dir, source } = await buildPackGallery();
import { buildScriptPage } from './script-page.mjs';

export function buildPackGallery() {
  return buildScriptPage({ folder: 'pack-gallery', entry: 'gallery.ts', name: 'gallery' });
}
