// The render page (ui/e2e/render-page) inside the desktop host's own page, for
// tests and benchmarks that mount fixture screens in the real web view: a
// session on the bare automation build, its start page settled, then the
// render page run there as a page script.
//
//   await withRenderHost(async (session) => {
//     await session.executeSync('window.__render.mount(arguments[0]); return true;', screen);
//   });
import { buildRenderPage } from '../../../ui/e2e/support/render-page.mjs';
import { withSession } from './webdriver.mjs';

export async function withRenderHost(fn, { width = 1280, height = 900 } = {}) {
  const page = await buildRenderPage();
  return withSession({}, async (session) => {
    // The bare runtime has no configuration: let its page settle on its message first.
    await session.waitFor('return document.readyState === "complete" && !!document.getElementById("app")?.textContent.trim()', 20_000);
    await session.command('POST', '/window/rect', { width, height }).catch(() => {});
    // As a page script: code run inside a WebDriver evaluation orders its
    // microtasks differently from the page's own scripts.
    await session.executeSync(
      'const script = document.createElement("script"); script.textContent = arguments[0]; document.head.append(script); return true;',
      page.source,
    );
    await session.waitFor('return window.__render !== undefined');
    return fn(session);
  });
}
