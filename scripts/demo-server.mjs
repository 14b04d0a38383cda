#!/usr/bin/env node
// The demo's web server: serves the demo configuration's files
// (examples/demo: app.config.json, screens/, data/, assets/) and the built
// page (ui/dist) side by side at the root, on 127.0.0.1. Extension-less paths that name no file get index.html, so a
// browser can open or reload any route address. Prints the origin, then
// serves until it is ended.
//
//   node scripts/demo-server.mjs [--port N]     (0 or none: a free port)
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startStaticServer } from '../ui/e2e/support/static-server.mjs';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..');
const at = process.argv.indexOf('--port');
const port = at > 0 ? Number(process.argv[at + 1]) : 0;
const server = await startStaticServer({ root: join(repo, 'ui', 'dist'), overlay: join(repo, 'examples', 'demo'), port, log: true });
process.stdout.write(`${server.origin}\n`);
const stop = () => void server.close().then(() => process.exit(0));
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
