// exit_app ends the desktop runtime with exit code 0.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { automationBinary, repoDir, withSession } from './webdriver.mjs';

test('exit_app ends the process with exit code 0', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'quill-exit-'));
  const record = join(dir, 'exit-code');
  try {
    await withSession({ binary: join(repoDir, 'tests/e2e/desktop/record-exit.sh'), args: [record, automationBinary] }, async (session) => {
      await session.waitFor('return !!window.__QUILLARON_BRIDGE__');
      // The answer may or may not arrive before the window goes away.
      await session.invoke('exit_app', {}).catch(() => {});
      const deadline = Date.now() + 15_000;
      while (!existsSync(record) && Date.now() < deadline) await new Promise((done) => setTimeout(done, 50));
    });
    assert.equal(readFileSync(record, 'utf8').trim(), '0');
    assert.equal(readFileSync(`${record}.stdout`, 'utf8'),
      'quillaron config overlay state check deferred until app context is available\n');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
