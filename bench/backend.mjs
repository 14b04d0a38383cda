// Driver of bench-backend. Each run hands the clients to the native load
// generator (C clients, each looping connect, one GET, read to the end),
// which costs far less per request than a script would: a generator in this
// script spent about three times a server's processor time per request, so it
// set the pace at 32 clients and both servers measured alike. The two servers
// take turns within every round (the one that goes first alternates), so a
// busy machine slows both alike; each scenario reports the medians of all
// rounds, the median of the per-round ratios and the spread of those ratios
// (lowest, quartiles, highest). Given the two serving processes' ids, it also
// reports the processor time each spent per request (user and system, over
// all rounds): on a shared machine that figure moves far less than requests
// per second. The generator's own time per request (median of the runs) shows
// whether it, rather than the server, set the pace.
import net from 'node:net';
import { readFileSync } from 'node:fs';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const [ours, theirs, oursPid, theirsPid] = process.argv.slice(2, 6).map(Number);
const LOAD = process.argv[6];
const execFileAsync = promisify(execFile);
const REQUESTS = Number(process.env.BENCH_REQUESTS ?? 5000); // per run, over all clients
const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 21);
const IDLE_CLIENTS = 12;

const once = (port) =>
  new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1');
    let bytes = 0;
    socket.on('connect', () => socket.write('GET / HTTP/1.1\r\nHost: localhost\r\n\r\n'));
    socket.on('data', (chunk) => { bytes += chunk.length; });
    socket.on('end', () => { socket.destroy(); bytes > 0 ? resolve() : reject(new Error('empty reply')); });
    socket.on('error', reject);
  });

// One run: the native generator drives the clients and reports the rate and
// its own processor time per request.
async function run(port, clients) {
  const { stdout } = await execFileAsync(LOAD, [String(port), String(clients), String(REQUESTS)]);
  const [rate, clientUs] = stdout.trim().split(' ').map(Number);
  return { rate, clientUs };
}

// Clients that connect and send nothing, held open for as long as the run
// lasts; one the server closes (for having sent nothing in time) is replaced.
function idleClients(port, count) {
  let open = true;
  const sockets = new Set();
  const connect = () => {
    if (!open) return;
    const socket = net.connect(port, '127.0.0.1');
    sockets.add(socket);
    const replace = () => {
      if (!sockets.delete(socket)) return;
      socket.destroy();
      setTimeout(connect, 10);
    };
    socket.on('error', replace);
    socket.on('close', replace);
  };
  for (let i = 0; i < count; i++) connect();
  return () => {
    open = false;
    for (const socket of sockets) socket.destroy();
    sockets.clear();
  };
}

async function runBehindIdle(port, clients) {
  const stop = idleClients(port, IDLE_CLIENTS);
  await new Promise((r) => setTimeout(r, 50)); // let them connect
  try {
    return await run(port, clients);
  } finally {
    stop();
  }
}

// User and system time of a process so far, in clock ticks (100 a second).
const cpuTicks = (pid) => {
  if (!pid) return 0;
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return Number(fields[11]) + Number(fields[12]);
};
const TICK_US = 10_000;

const sorted = (values) => [...values].sort((a, b) => a - b);
const quantile = (values, q) => {
  const s = sorted(values);
  return s[Math.min(s.length - 1, Math.floor(q * s.length))];
};
const median = (values) => quantile(values, 0.5);

async function waitFor(port) {
  for (let i = 0; i < 100; i++) {
    try { await once(port); return; } catch { await new Promise((r) => setTimeout(r, 100)); }
  }
  throw new Error(`nothing answers on port ${port}`);
}

await waitFor(ours);
await waitFor(theirs);
console.log(`${ROUNDS} rounds of ${REQUESTS} requests per server and scenario; the two servers alternate within each round`);
console.log(
  'scenario                     runtime req/s   nginx req/s   ratio   ratio spread (min  q1  q3  max)   cpu us/req (runtime  nginx  nginx/runtime)   client cpu us/req (runtime  nginx)',
);
const scenarios = [
  ['1 client', (port) => run(port, 1)],
  ['32 clients', (port) => run(port, 32)],
  [`1 client, ${IDLE_CLIENTS} idle clients`, (port) => runBehindIdle(port, 1)],
  [`32 clients, ${IDLE_CLIENTS} idle clients`, (port) => runBehindIdle(port, 32)],
];
for (const [label, measure] of scenarios) {
  const a = [];
  const b = [];
  const ratios = [];
  const cpu = { ours: 0, theirs: 0 };
  const clientUs = { ours: [], theirs: [] }; // the generator's processor time per request, per run
  const timed = async (port, pid, key) => {
    const before = cpuTicks(pid);
    const { rate, clientUs: used } = await measure(port);
    cpu[key] += cpuTicks(pid) - before;
    clientUs[key].push(used);
    return rate;
  };
  for (let i = 0; i < ROUNDS; i++) {
    let ra, rb;
    if (i % 2 === 0) {
      ra = await timed(ours, oursPid, 'ours');
      rb = await timed(theirs, theirsPid, 'theirs');
    } else {
      rb = await timed(theirs, theirsPid, 'theirs');
      ra = await timed(ours, oursPid, 'ours');
    }
    a.push(ra);
    b.push(rb);
    ratios.push(ra / rb);
  }
  const spread = [0, 0.25, 0.75, 1].map((q) => quantile(ratios, q).toFixed(2)).join('  ');
  const perRequest = (ticks) => (ticks * TICK_US) / (ROUNDS * REQUESTS);
  const cpuText = oursPid && theirsPid
    ? `   ${perRequest(cpu.ours).toFixed(1).padStart(7)}  ${perRequest(cpu.theirs).toFixed(1).padStart(5)}  ${(cpu.theirs / Math.max(1, cpu.ours)).toFixed(2).padStart(5)}`
    : '';
  const clientText = `   ${median(clientUs.ours).toFixed(1).padStart(7)}  ${median(clientUs.theirs).toFixed(1).padStart(5)}`;
  console.log(
    `${label.padEnd(27)} ${median(a).toFixed(0).padStart(13)}   ${median(b).toFixed(0).padStart(11)}   ${median(ratios).toFixed(2).padStart(5)}   ${spread}${cpuText}${clientText}`,
  );
}
