// What the browser tests share: panelview serve started and stopped, the system's Chromium
// driven by playwright-core, raw sockets, and the page's pixels.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';

export const chromiumPath = '/usr/bin/chromium';
export const skipStatus = 77;   // ctest's SKIP_RETURN_CODE for these tests

const chromiumFlags = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// playwright-core from tests/browser/node_modules (npm ci); exits as skipped, saying why,
// when it or Chromium is missing.
export function playwrightOrSkip() {
  const require = createRequire(import.meta.url);
  let playwright;
  try {
    playwright = require('playwright-core');
  } catch {
    skip('playwright-core is not installed (scripts/test runs npm ci in tests/browser)');
  }
  if (!existsSync(chromiumPath)) skip(`no Chromium at ${chromiumPath} (scripts/install-deps installs it)`);
  return playwright;
}

export function skip(reason) {
  console.log(`SKIPPED: ${reason}`);
  process.exit(skipStatus);
}

// Starts `panelview serve PANEL --port 0 ARGS...`; resolves once it prints its address.
export function startServer(panelview, panelDir, args = []) {
  const child = spawn(panelview, ['serve', panelDir, '--port', '0', ...args], { stdio: ['ignore', 'pipe', 'pipe'] });
  // However the test ends, the server goes with it.
  process.on('exit', () => child.kill('SIGTERM'));
  let output = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`panelview serve printed no address in 20 s:\n${output}`)), 20000);
    const read = (chunk) => {
      output += chunk;
      const found = output.match(/http:\/\/(127\.0\.0\.1):(\d+)\//);
      if (found) {
        clearTimeout(timer);
        resolve({ child, url: found[0], host: found[1], port: Number(found[2]), output: () => output });
      }
    };
    child.stdout.on('data', read);
    child.stderr.on('data', (chunk) => { output += chunk; });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`panelview serve exited with ${code}:\n${output}`));
    });
  });
}

export async function stopServer(server) {
  if (server.child.exitCode !== null) return;
  const exited = new Promise((resolve) => server.child.once('exit', resolve));
  server.child.kill('SIGTERM');
  await exited;
}

// The system's Chromium with a fresh profile, closed with its profile by close();
// `deviceScaleFactor` device pixels a CSS pixel.
export async function launchBrowser(playwright, deviceScaleFactor = 1) {
  const profile = mkdtempSync(path.join(tmpdir(), 'panelview-chromium-'));
  const context = await playwright.chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: chromiumFlags,
    viewport: { width: 1600, height: 1000 },
    deviceScaleFactor,
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the live page and waits until a whole frame is drawn; `zoom` is the page's zoom choice.
export async function openPanel(context, url, zoom = '1') {
  const page = context.pages()[0] ?? await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.goto(url);
  await page.selectOption('#zoom', zoom);
  await page.waitForFunction(() => window.livePanel.panel && window.livePanel.scale > 0 &&
    window.livePanel.pieces > 0 && document.querySelector('#panel').width === window.livePanel.panel.width * window.livePanel.scale,
  null, { timeout: 20000 });
  // The whole frame at the chosen scale.
  await page.waitForFunction(() => window.livePanel.pieces > 0 && performance.now() - window.livePanel.lastPieceAt < 5000);
  return { page, problems };
}

// The gauge whose Module!Gauge is `name`, from the panel the page was sent.
export async function gauge(page, name) {
  const found = await page.evaluate((wanted) => window.livePanel.panel.gauges.find((g) => g.gauge === wanted), name);
  if (!found) throw new Error(`no gauge ${name} on the panel`);
  return found;
}

// A box of a gauge's background pixels as frame pixels, and a point of it as page coordinates.
export async function frameBox(page, g, box) {
  return page.evaluate(({ g, box }) => {
    const s = window.livePanel.scale;
    const kx = g.width / g.background_width, ky = g.height / g.background_height;
    return {
      x: Math.floor((g.x + box.x * kx) * s), y: Math.floor((g.y + box.y * ky) * s),
      width: Math.ceil(box.width * kx * s), height: Math.ceil(box.height * ky * s),
    };
  }, { g, box });
}

export async function pagePoint(page, g, x, y) {
  return page.evaluate(({ g, x, y }) => {
    const rect = document.querySelector('#panel').getBoundingClientRect();
    const k = rect.width / window.livePanel.panel.width;
    return {
      x: rect.left + (g.x + x * g.width / g.background_width) * k,
      y: rect.top + (g.y + y * g.height / g.background_height) * k,
    };
  }, { g, x, y });
}

// The canvas's RGBA bytes in a box of frame pixels.
export async function framePixels(page, box) {
  return page.evaluate((b) => Array.from(document.querySelector('#panel').getContext('2d')
    .getImageData(b.x, b.y, b.width, b.height).data), box);
}

export function differingPixels(a, b) {
  let count = 0;
  for (let i = 0; i < a.length; i += 4)
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) count += 1;
  return count;
}

// Polls `probe` until it returns something truthy; throws `what` after `timeoutMs`.
export async function eventually(what, probe, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const result = await probe();
    if (result) return result;
    if (Date.now() > end) throw new Error(`timed out: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Runs the named checks in order; prints "N passed, N failed" and exits with the outcome.
export async function runChecks(checks, cleanup) {
  let passed = 0, failed = 0;
  for (const [name, check] of checks) {
    try {
      await check();
      passed += 1;
      console.log(`ok - ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`not ok - ${name}\n  ${String(error.stack || error).replaceAll('\n', '\n  ')}`);
      break;   // later checks build on earlier ones
    }
  }
  await cleanup();
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}
