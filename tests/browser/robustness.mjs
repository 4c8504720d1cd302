// The server under abuse from raw sockets: garbage, oversized requests and messages, half-open
// and dropped connections, floods; then a page still works and the server never stopped.
// usage: node robustness.mjs PANELVIEW PANEL_DIR OUTPUT_DIR
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import net from 'node:net';

import { eventually, launchBrowser, openPanel, playwrightOrSkip, runChecks, startServer, stopServer } from './support.mjs';

const [panelview, panelDir] = process.argv.slice(2);
const playwright = playwrightOrSkip();
const server = await startServer(panelview, panelDir);
const opened = [];

// A TCP connection to the server; resolves with the socket and a promise of everything it
// receives until the server closes it.
function connect() {
  return new Promise((resolve, reject) => {
    const socket = net.connect(server.port, server.host, () => {
      const chunks = [];
      socket.on('data', (chunk) => chunks.push(chunk));
      const closed = new Promise((done) => socket.on('close', () => done(Buffer.concat(chunks))));
      socket.on('error', () => {});
      opened.push(socket);
      resolve({ socket, chunks, closed });
    });
    socket.once('error', reject);
  });
}

function withTimeout(promise, ms, what) {
  return Promise.race([promise, new Promise((_, reject) => setTimeout(() => reject(new Error(`timed out: ${what}`)), ms))]);
}

// A client's WebSocket frame: masked, FIN set.
function frame(opcode, payload) {
  const data = Buffer.from(payload);
  const mask = randomBytes(4);
  let head;
  if (data.length < 126) {
    head = Buffer.from([0x80 | opcode, 0x80 | data.length]);
  } else if (data.length < 65536) {
    head = Buffer.alloc(4);
    head[0] = 0x80 | opcode;
    head[1] = 0x80 | 126;
    head.writeUInt16BE(data.length, 2);
  } else {
    head = Buffer.alloc(10);
    head[0] = 0x80 | opcode;
    head[1] = 0x80 | 127;
    head.writeBigUInt64BE(BigInt(data.length), 2);
  }
  const masked = Buffer.alloc(data.length);
  for (let i = 0; i < data.length; i += 1) masked[i] = data[i] ^ mask[i % 4];
  return Buffer.concat([head, mask, masked]);
}

// The text messages among the server's frames received so far (after the handshake's reply);
// the server may cut a message into fragments.
function textMessages(bytes) {
  const texts = [];
  let at = bytes.indexOf('\r\n\r\n') + 4, opcode = 0, parts = [];
  while (at + 2 <= bytes.length) {
    const fin = (bytes[at] & 0x80) !== 0, frameOpcode = bytes[at] & 0x0f;
    let length = bytes[at + 1] & 0x7f, start = at + 2;
    if (length === 126) { length = bytes.readUInt16BE(at + 2); start = at + 4; }
    else if (length === 127) { length = Number(bytes.readBigUInt64BE(at + 2)); start = at + 10; }
    if (start + length > bytes.length) break;
    if (frameOpcode !== 0) opcode = frameOpcode;
    parts.push(bytes.subarray(start, start + length));
    if (fin) {
      if (opcode === 1) texts.push(JSON.parse(Buffer.concat(parts).toString()));
      parts = [];
    }
    at = start + length;
  }
  return texts;
}

const hostHeader = `${server.host}:${server.port}`;

function upgradeRequest(host = hostHeader, origin = null) {
  return `GET /ws HTTP/1.1\r\nHost: ${host}\r\n${origin ? `Origin: ${origin}\r\n` : ''}Upgrade: websocket\r\n` +
    `Connection: Upgrade\r\nSec-WebSocket-Key: ${randomBytes(16).toString('base64')}\r\nSec-WebSocket-Version: 13\r\n\r\n`;
}

// The status line of the server's first reply on a fresh connection.
async function statusOf(request) {
  const connection = await connect();
  connection.socket.write(request);
  await eventually('a reply', () => Buffer.concat(connection.chunks).includes('\r\n'));
  return Buffer.concat(connection.chunks).toString('latin1').split('\r\n')[0];
}

async function webSocket() {
  const connection = await connect();
  connection.socket.write(upgradeRequest());
  await eventually('the WebSocket handshake', () => Buffer.concat(connection.chunks).includes('\r\n\r\n'));
  assert.match(Buffer.concat(connection.chunks).toString('latin1', 0, 40), /^HTTP\/1\.1 101/);
  connection.texts = () => textMessages(Buffer.concat(connection.chunks));
  return connection;
}

async function errorsAfter(connection, count) {
  return eventually(`${count} error messages`, () => {
    const errors = connection.texts().filter((m) => m.type === 'error');
    return errors.length >= count && errors;
  });
}

await runChecks([
  ['garbage instead of HTTP is answered or dropped, never served', async () => {
    const { socket, closed } = await connect();
    socket.write(randomBytes(3000));
    socket.write('\r\n\r\n');
    const reply = await withTimeout(closed, 15000, 'the server closing a garbage connection');
    assert.ok(!reply.toString('latin1').includes('200 OK'));
  }],
  ['an oversized request header is refused', async () => {
    const { socket, closed } = await connect();
    socket.write(`GET / HTTP/1.1\r\nHost: ${hostHeader}\r\nX-Padding: ${'a'.repeat(20000)}\r\n\r\n`);
    const reply = await withTimeout(closed, 15000, 'the server closing an oversized request');
    assert.ok(!reply.toString('latin1').includes('200 OK'));
  }],
  ['no request path reaches the file system', async () => {
    for (const target of ['/../../../../etc/passwd', '/%2e%2e/%2e%2e/etc/passwd', '/panel.cfg', '//etc/passwd']) {
      const { socket, closed } = await connect();
      socket.end(`GET ${target} HTTP/1.1\r\nHost: ${hostHeader}\r\nConnection: close\r\n\r\n`);
      const reply = (await withTimeout(closed, 15000, target)).toString('latin1');
      assert.match(reply, /^HTTP\/1\.1 404/, target);
      assert.ok(!reply.includes('root:'), target);
    }
  }],
  ['half-open connections and unfinished requests are left hanging by their clients', async () => {
    for (let i = 0; i < 5; i += 1) {
      const { socket } = await connect();
      socket.write(`GET / HTTP/1.1\r\nHost: ${hostHeader}\r\n`);   // never finished
    }
  }],
  ['malformed, unknown, oversized-in-JSON and binary messages get errors and the socket stays', async () => {
    const ws = await webSocket();
    ws.socket.write(frame(1, '{{{ not json'));
    ws.socket.write(frame(1, JSON.stringify({ type: 'launch' })));
    ws.socket.write(frame(1, JSON.stringify({ type: 'set', id: 61, value: 1, pad: 'x'.repeat(10000) })));
    ws.socket.write(frame(1, JSON.stringify({ type: 'set', id: 987654, value: 1 })));
    ws.socket.write(frame(2, randomBytes(64)));
    const errors = await errorsAfter(ws, 5);
    assert.match(errors[0].message, /malformed/);
    assert.match(errors[1].message, /unknown message type/);
    assert.match(errors[2].message, /refused: at most/);
    assert.match(errors[3].message, /no host variable 987654/);
    assert.match(errors[4].message, /binary/);
    ws.socket.write(frame(1, JSON.stringify({ type: 'set', id: 61, value: 123 })));
    await eventually('the value set after the errors', () =>
      ws.texts().some((m) => m.type === 'values' && m.values.some(([id, v]) => id === 61 && v === 123)));
  }],
  ['a message beyond the WebSocket limit closes only its own connection', async () => {
    const ws = await webSocket();
    ws.socket.write(frame(1, 'x'.repeat(200 * 1024)));
    await withTimeout(ws.closed, 15000, 'the server closing the oversized sender');
  }],
  ['a flood is cut to the allowed rate with one error', async () => {
    const ws = await webSocket();
    const flood = [];
    for (let i = 0; i < 400; i += 1) flood.push(frame(1, JSON.stringify({ type: 'release' })));
    ws.socket.write(Buffer.concat(flood));
    const errors = await errorsAfter(ws, 1);
    assert.match(errors[0].message, /too many messages/);
  }],
  ['clients dropping mid-stream: big frames asked for, then the socket reset', async () => {
    for (let i = 0; i < 6; i += 1) {
      const ws = await webSocket();
      ws.socket.write(frame(1, JSON.stringify({ type: 'view', scale: 3 })));
      ws.socket.write(frame(1, JSON.stringify({ type: 'press', x: 1400, y: 620, scale: 1 })));   // held, never released
      await new Promise((resolve) => setTimeout(resolve, 30 * i));
      ws.socket.resetAndDestroy();
    }
    // A WebSocket cut in the middle of its own frame.
    const ws = await webSocket();
    ws.socket.write(frame(1, JSON.stringify({ type: 'view', scale: 2 })).subarray(0, 5));
    ws.socket.destroy();
  }],
  ['a page of another site whose name was rebound to this address is refused', async () => {
    const evil = `evil.example:${server.port}`;
    assert.match(await statusOf(`GET / HTTP/1.1\r\nHost: ${evil}\r\n\r\n`), / 403 /);
    assert.match(await statusOf(upgradeRequest(evil, `http://${evil}`)), / 403 /);
    assert.match(await statusOf(upgradeRequest(hostHeader, `http://${evil}`)), / 403 /);
    assert.match(await statusOf(`GET / HTTP/1.1\r\nHost: ${hostHeader}\r\n\r\n`), / 200 /);
  }],
  ['silent WebSockets and trickling clients cannot take the page away', async () => {
    // WebSockets without an Origin that never say a word; past their share they are refused.
    const silent = [];
    for (let i = 0; i < 64; i += 1) {
      const connection = await connect();
      connection.socket.write(upgradeRequest());
      silent.push(connection);
    }
    await eventually('every upgrade answered', () => silent.every((c) => Buffer.concat(c.chunks).includes('\r\n')));
    const statuses = silent.map((c) => Buffer.concat(c.chunks).toString('latin1').split('\r\n')[0]);
    assert.ok(statuses.filter((line) => / 503 /.test(line)).length > 0, statuses.join('\n'));
    // Every other slot taken by a client sending its request a line a second.
    const tricklers = [];
    for (let i = 0; i < 64; i += 1) {
      const connection = await connect();
      connection.socket.write(`GET / HTTP/1.1\r\nHost: ${hostHeader}\r\n`);
      tricklers.push(connection);
    }
    const trickle = setInterval(() => {
      for (const c of tricklers) if (!c.socket.destroyed) c.socket.write('X-Slow: 1\r\n');
    }, 1000);
    try {
      await new Promise((resolve) => setTimeout(resolve, 1500));
      assert.match(await withTimeout(statusOf(`GET / HTTP/1.1\r\nHost: ${hostHeader}\r\n\r\n`), 5000, 'the page'), / 200 /);
      // The silent WebSockets are closed once their first message is overdue.
      await withTimeout(Promise.all(silent.map((c) => c.closed)), 20000, 'the silent WebSockets closed');
    } finally {
      clearInterval(trickle);
      for (const c of tricklers) c.socket.destroy();
    }
  }],
  ['a page still works: drawn, and a press is logged', async () => {
    // Killed by a signal, a process has no exit code: both are looked at.
    assert.equal(server.child.exitCode ?? server.child.signalCode, null, `the server stopped:\n${server.output()}`);
    const browser = await launchBrowser(playwright);
    try {
      const { page, problems } = await openPanel(browser.context, server.url);
      const autopilot = await page.evaluate(() => window.livePanel.panel.gauges.find((g) => g.gauge === 'Velmora!Velmora'));
      const rect = await page.locator('#panel').boundingBox();
      const k = rect.width / (await page.evaluate(() => window.livePanel.panel.width));
      await page.mouse.click(rect.x + (autopilot.x + 145.5) * k, rect.y + (autopilot.y + 41.5) * k);   // Pwr
      await page.waitForFunction(() => document.querySelector('#log').textContent.includes('event 65580 0'));
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
    }
    assert.equal(server.child.exitCode ?? server.child.signalCode, null, `the server stopped:\n${server.output()}`);
  }],
], async () => {
  for (const socket of opened) socket.destroy();
  await stopServer(server);
});
