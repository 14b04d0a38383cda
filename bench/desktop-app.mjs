// What the desktop benchmarks share: an application packed onto the
// automation build, and a WebDriver session on it with the page's client
// modules (ui/e2e/harness) loaded.
//
//   packApp(work, name, config)                 -> path of the packed executable (config: an object)
//   runInHost(work, config, harness, body)      -> what `body` answers, run in the packed app's page
//                                                  as an async function body with the client as c
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { automationBinary, repoDir, withSession } from '../tests/e2e/desktop/webdriver.mjs';

export function packApp(work, name, config) {
  const file = join(work, `${name}.config.json`);
  writeFileSync(file, JSON.stringify(config));
  const packed = join(work, name);
  execFileSync(join(repoDir, 'tools/pack-app'), ['--runtime', automationBinary, '--config', file, '--out', packed]);
  return packed;
}

export async function runInHost(work, config, harness, body) {
  const packed = packApp(work, 'bench-app', config);
  return withSession({ binary: packed, dataHome: join(work, 'data') }, async (session) => {
    await session.waitFor('return !!window.__QUILLARON_BRIDGE__ && document.readyState === "complete"');
    await session.executeSync(`${harness.source}\nreturn true;`);
    return session.executeAsync(
      `const done = arguments[0];
       (async (c) => { ${body} })(window.__client).then(done, (e) => done(String(e)));`,
    );
  });
}
