// Load generator of bench-backend: C clients, each looping connect, one GET,
// read to the end. Alternates the two servers and reports medians.
import net from 'node:net';

const [ours, theirs] = process.argv.slice(2).map(Number);
const REQUESTS = 4000;  // per run, over all clients
const RUNS = 5;

const once = (port) =>
  new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    let bytes = 0;
    socket.on('connect', () => socket.write('GET / HTTP/1.1\r\nHost: localhost\r\n\r\n'));
    socket.on('data', (chunk) => { bytes += chunk.length; });
    socket.on('end', () => { socket.destroy(); bytes > 0 ? resolve() : reject(new Error('empty reply')); });
    socket.on('error', reject);
  });

async function run(port, clients) {
  let left = REQUESTS;
  const start = process.hrtime.bigint();
  await Promise.all(Array.from({ length: clients }, async () => {
    while (left > 0) {
      left -= 1;
      await once(port);
    }
  }));
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  return REQUESTS / seconds;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function waitFor(port) {
  for (let i = 0; i < 100; i++) {
    try { await once(port); return; } catch { await new Promise((r) => setTimeout(r, 100)); }
  }
  throw new Error(`nothing answers on port ${port}`);
}

await waitFor(ours);
await waitFor(theirs);
console.log('clients   runtime req/s   nginx req/s   ratio runtime/nginx');
for (const clients of [1, 32]) {
  const a = [];
  const b = [];
  for (let i = 0; i < RUNS; i++) {
    a.push(await run(ours, clients));
    b.push(await run(theirs, clients));
  }
  const ra = median(a);
  const rb = median(b);
  console.log(`${String(clients).padStart(7)}   ${ra.toFixed(0).padStart(13)}   ${rb.toFixed(0).padStart(11)}   ${(ra / rb).toFixed(2).padStart(8)}`);
}
