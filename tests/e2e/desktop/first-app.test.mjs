// A first application, as the authoring guide builds it (docs/examples/
// stockroom), in the desktop window: signed in, its grid draws the search
// box's icon although the application ships no such file.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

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
  });
});
