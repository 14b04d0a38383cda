// The demo in the desktop window at its first size, 420 x 320: the splash and
// the sign-in show their button without scrolling.
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { after, before, test } from 'node:test';

import { packDemo, waitForText } from './host-app.mjs';

let app;
before(async () => {
  app = await packDemo({ start: '/splash' });
});
after(async () => {
  await app?.close();
});

const boxOf = (session, text) =>
  session.executeSync(
    `const button = [...document.querySelectorAll('#app button')].find((b) => b.textContent.trim() === arguments[0]);
     const box = button?.getBoundingClientRect();
     return box ? { top: box.top, bottom: box.bottom, left: box.left, right: box.right, width: innerWidth, height: innerHeight } : null;`,
    text,
  );

test('at 420 x 320 the splash and the sign-in show their button at once', async () => {
  await app.run('fits', async (session) => {
    await session.command('POST', '/window/rect', { width: 420, height: 320 });
    await session.waitFor('return innerWidth <= 440 && innerHeight <= 340');
    for (const [path, button] of [['/splash', 'Continue'], ['/login', 'Sign in']]) {
      await session.executeSync(`history.pushState({}, '', ${JSON.stringify(path)}); dispatchEvent(new PopStateEvent('popstate')); return true;`);
      await waitForText(session, button);
      await session.waitFor(`return document.fonts.status === 'loaded'`);
      const box = await boxOf(session, button);
      if (process.env.QUILL_SHOTS) {
        writeFileSync(`${process.env.QUILL_SHOTS}/w${path.replace(/\W/g, '_')}.png`, Buffer.from(await session.command('GET', '/screenshot'), 'base64'));
      }
      assert.ok(box && box.bottom <= box.height && box.left >= 0 && box.right <= box.width, `${path}: ${JSON.stringify(box)}`);
    }
  });
});
