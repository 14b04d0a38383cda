// A first application, as the authoring guide builds it (docs/examples/
// stockroom), in the desktop window: signed in, its grid draws the search
// box's icon although the application ships no such file, and at a small and
// a large window it leaves no gap under its toolbar and cuts no filter text.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { gridLook } from '../../../ui/e2e/support/grid-look.mjs';
import { packApp, waitForText } from './host-app.mjs';
import { repoDir } from './webdriver.mjs';

const appDir = join(repoDir, 'docs/examples/stockroom');

let app;
before(async () => {
  const config = JSON.parse(readFileSync(join(appDir, 'app.config.json'), 'utf8'));
  app = await packApp({ files: appDir, config: (origin) => ({ ...config, webserver: { baseUrl: origin } }) });
});
after(async () => {
  await app?.close();
});

test('signed in, the products grid draws its search icon from the page itself', async () => {
  await app.run('first', async (session) => {
    await waitForText(session, 'Sign in to Stockroom');
    await session.type(await session.findElement('#user'), 'Ada');
    await session.click(await session.findElement('button[type="submit"]'));
    await session.waitFor("return document.querySelector('#app svg.lucide-search')?.children.length > 0");
    assert.equal(await session.executeSync("return document.querySelector('#app h1')?.textContent"), 'Products');
    assert.equal(await session.executeSync("return document.querySelector('header')?.textContent.includes('Ada')"), true);
    assert.ok(!app.server.requests.some((path) => path.includes('search.svg')), app.server.requests.join(' '));

    // The grid's look at the window's first size and a large one: no band
    // between the toolbar and the table head, a narrow filter's text not cut.
    for (const [width, height] of [[420, 320], [1280, 800]]) {
      await session.command('POST', '/window/rect', { width, height });
      await session.waitFor(`return Math.abs(innerWidth - ${width}) < 40`);
      const look = await session.executeSync(`return (${gridLook})();`);
      assert.deepEqual(look, { band: 0, text: 'Any category', cut: false }, `${width} x ${height}`);
    }
  });
});
