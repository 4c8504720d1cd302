// A benchmark, not a test: panelview serve fed FlightGear's datagrams at 20 a second (a stream
// recorded from FlightGear, replayed with its time running on) with one browser attached.
// Two figures: the server's CPU over SECONDS of the replayed flight, from /proc/PID/stat; and
// the delay from a datagram's arrival to the first frame piece that shows it: an airspeed step
// in an otherwise steady feed, timed from the datagram's sending to the piece's arrival in the
// page (the epoch clock both share; loopback adds microseconds), STEPS times.
// usage: node flightgear_feed_bench.mjs PANELVIEW PANEL_DIR STREAM.txt [SECONDS] [STEPS] [RESULT.json]
import dgram from 'node:dgram';
import { readFileSync, writeFileSync } from 'node:fs';

import { frameBox, gauge, launchBrowser, openPanel, playwrightOrSkip, startServer, stopServer } from './support.mjs';

const [panelview, panelDir, streamPath, seconds = '30', steps = '40', resultPath] = process.argv.slice(2);
const playwright = playwrightOrSkip();
const recorded = readFileSync(streamPath, 'utf8').split('\n').filter((line) => line.startsWith('panelview/1\t'));

// A free UDP port on loopback; FlightGear's telnet port stays closed (the panel only listens).
const udpPort = await new Promise((resolve) => {
  const probe = dgram.createSocket('udp4');
  probe.bind(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});
const server = await startServer(panelview, panelDir, ['--flightgear', `${udpPort},1`]);
const browser = await launchBrowser(playwright);
const sender = dgram.createSocket('udp4');

const epochMs = () => performance.timeOrigin + performance.now();
function cpuSeconds(pid) {   // utime + stime of the server process
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The feed: 20 datagrams a second, each `line` with its time made to run on.
let sent = 0, flightTime = 1000, lastSendAt = 0;
let nextLine = (n) => recorded[n % recorded.length];
const feed = setInterval(() => {
  flightTime += 0.05;
  const datagram = nextLine(sent++).replace(/\ttime=[^\t]*/, `\ttime=${flightTime.toFixed(6)}`) + '\n';
  lastSendAt = epochMs();
  sender.send(datagram, udpPort, '127.0.0.1');
}, 50);

try {
  // Every frame piece's arrival in the page, with its box, once recording is on.
  await browser.context.addInitScript(() => {
    const Native = window.WebSocket;
    window.pieceArrivals = [];
    window.recordPieces = false;
    window.WebSocket = class extends Native {
      constructor(...args) {
        super(...args);
        this.addEventListener('message', (message) => {
          if (!window.recordPieces || typeof message.data === 'string') return;
          const header = new DataView(message.data, 0, 20);
          window.pieceArrivals.push({
            at: performance.timeOrigin + performance.now(),
            x: header.getUint32(4, true), y: header.getUint32(8, true),
            width: header.getUint32(12, true), height: header.getUint32(16, true),
          });
        });
      }
    };
  });
  const { page } = await openPanel(browser.context, server.url, '1');

  // The replayed flight: the server's CPU.
  await page.evaluate(() => { window.livePanel.pieces = 0; window.livePanel.pieceBytes = 0; });
  const cpuBefore = cpuSeconds(server.child.pid), wallBefore = performance.now(), sentBefore = sent;
  await sleep(Number(seconds) * 1000);
  const cpu = cpuSeconds(server.child.pid) - cpuBefore, wall = (performance.now() - wallBefore) / 1000;
  const datagramsPerSecond = (sent - sentBefore) / wall;
  const { pieces, bytes, feedText } = await page.evaluate(() => ({
    pieces: window.livePanel.pieces, bytes: window.livePanel.pieceBytes,
    feedText: document.querySelector('#feed')?.textContent ?? '',
  }));
  console.log(`${wall.toFixed(1)} s of the replayed flight, ${datagramsPerSecond.toFixed(1)} datagrams a second`);
  console.log(`server CPU: ${cpu.toFixed(2)} s = ${(100 * cpu / wall).toFixed(1)}% of one core; ` +
    `${(pieces / wall).toFixed(1)} frame pieces a second, ${(bytes / pieces / 1024).toFixed(1)} KiB each`);
  if (feedText) console.log(`the page's feed line: ${feedText.trim()}`);

  // Airspeed steps: a steady datagram, then the same with the airspeed changed.
  const airspeed = await gauge(page, 'Linmore!Linmore');
  const box = await frameBox(page, airspeed, { x: 0, y: 0, width: airspeed.background_width, height: airspeed.background_height });
  const steady = recorded[Math.floor(recorded.length / 2)];
  let airspeedKt = 100;
  nextLine = () => steady.replace(/\tairspeed=[^\t]*/, `\tairspeed=${airspeedKt.toFixed(6)}`);
  await sleep(1000);
  const delays = [];
  for (let step = 0; step < Number(steps); ++step) {
    await page.evaluate(() => { window.pieceArrivals = []; window.recordPieces = true; });
    await sleep(300 + Math.random() * 300);   // the step falls anywhere in a pass
    airspeedKt = airspeedKt === 100 ? 150 : 100;
    // The next datagram of the feed carries the step; it is sent at its own tick.
    const stepAt = await new Promise((resolve) => {
      const waitFor = sent;
      const poll = setInterval(() => {
        if (sent > waitFor) {
          clearInterval(poll);
          resolve(lastSendAt);
        }
      }, 1);
    });
    await sleep(400);
    const arrivals = await page.evaluate(() => { window.recordPieces = false; return window.pieceArrivals; });
    const shown = arrivals.find((piece) => piece.at >= stepAt && piece.x < box.x + box.width && box.x < piece.x + piece.width &&
      piece.y < box.y + box.height && box.y < piece.y + piece.height);
    if (shown) delays.push(shown.at - stepAt);
    else console.log(`step ${step}: no frame piece showed the airspeed within 400 ms`);
  }
  delays.sort((a, b) => a - b);
  const at = (q) => delays[Math.min(delays.length - 1, Math.floor(q * delays.length))];
  console.log(`datagram to frame piece, ${delays.length} of ${steps} steps: median ${at(0.5).toFixed(1)} ms, ` +
    `90% within ${at(0.9).toFixed(1)} ms, longest ${delays[delays.length - 1].toFixed(1)} ms`);
  if (resultPath) {
    writeFileSync(resultPath, JSON.stringify({
      wall_seconds: wall, cpu_seconds: cpu, datagrams_per_second: datagramsPerSecond, pieces_per_second: pieces / wall,
      piece_bytes: bytes / pieces, steps: Number(steps), delays_ms: delays,
    }));
  }
} finally {
  clearInterval(feed);
  sender.close();
  await browser.close();
  await stopServer(server);
}
