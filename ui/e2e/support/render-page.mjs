// Builds the render page (e2e/render-page): screens drawn by the screen
// renderer from fixture configurations, for the browser and desktop tests and
// the renderer's benchmark.
//
//   const { dir, source } = await buildRenderPage();
import { buildScriptPage } from './script-page.mjs';

export function buildRenderPage() {
  return buildScriptPage({ folder: 'render-page', entry: 'render-page.ts', name: 'render' });
}
