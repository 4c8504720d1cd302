// A benchmark, not a test: the CPU that panelview serve spends with one browser attached while
// the demo flight plays, over 30 s, from /proc/PID/stat; and what the page receives.
// usage: node live_page_cpu.mjs PANELVIEW PANEL_DIR FLIGHT.scn [SECONDS] [ZOOM] [RESULT.json]
import { readFileSync, writeFileSync } from 'node:fs';

import { launchBrowser, openPanel, playwrightOrSkip, startServer, stopServer } from './support.mjs';

const [panelview, panelDir, flight, seconds = '30', zoom = '1', resultPath] = process.argv.slice(2);
const playwright = playwrightOrSkip();
const server = await startServer(panelview, panelDir, ['--scenario', flight]);
const browser = await launchBrowser(playwright);

// utime + stime of the server process, in seconds.
function cpuSeconds(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;   // clock ticks of 1/100 s
}

try {
  const { page } = await openPanel(browser.context, server.url, zoom);
  await page.evaluate(() => { window.livePanel.pieces = 0; window.livePanel.pieceBytes = 0; });
  const cpuBefore = cpuSeconds(server.child.pid), wallBefore = performance.now();
  await new Promise((resolve) => setTimeout(resolve, Number(seconds) * 1000));
  const cpu = cpuSeconds(server.child.pid) - cpuBefore, wall = (performance.now() - wallBefore) / 1000;
  const { pieces, bytes, scale, tick } = await page.evaluate(() => ({
    pieces: window.livePanel.pieces, bytes: window.livePanel.pieceBytes, scale: window.livePanel.scale,
    tick: Number(document.querySelector('tr[data-id="1"] input.value').value),
  }));
  console.log(`frames at scale ${scale}, ${wall.toFixed(1)} s of the demo flight playing (host tick ${tick})`);
  console.log(`server CPU: ${cpu.toFixed(2)} s = ${(100 * cpu / wall).toFixed(1)}% of one core`);
  console.log(`frame pieces: ${(pieces / wall).toFixed(1)} a second, ${(bytes / pieces / 1024).toFixed(1)} KiB each, ` +
    `${(bytes / wall / 1024).toFixed(0)} KiB/s`);
  if (resultPath) {
    writeFileSync(resultPath, JSON.stringify({
      scale, wall_seconds: wall, cpu_seconds: cpu, pieces_per_second: pieces / wall, piece_bytes: bytes / pieces,
    }));
  }
} finally {
  await browser.close();
  await stopServer(server);
}
