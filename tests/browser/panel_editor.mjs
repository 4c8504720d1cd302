// The panel editor in Chromium, on a copy of the default panel with the demo flight playing:
// a gauge dragged (its edge snapping to its neighbour's), one resized by its corner keeping its
// proportions, one added from the palette and nudged, the nudge undone, Ctrl+S; the saved
// panel.cfg differs from the old one in exactly those lines, and `panelview check` finds what
// the page showed. A second page sees the edits; a save racing a change on disk is refused and
// the page offers a reload.
// usage: node panel_editor.mjs PANELVIEW PANEL_DIR OUTPUT_DIR
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { eventually, launchBrowser, openPanel, playwrightOrSkip, runChecks, startServer, stopServer } from './support.mjs';

const [panelview, panelDir, outputDir] = process.argv.slice(2);
const playwright = playwrightOrSkip();
const here = path.dirname(fileURLToPath(import.meta.url));
const demoFlight = path.join(here, '..', '..', 'panels', 'default', 'demo_flight.scn');

const dir = mkdtempSync(path.join(outputDir, 'panel-editor-'));
for (const name of ['panel.cfg', 'panel.bmp']) copyFileSync(path.join(panelDir, name), path.join(dir, name));
const cfg = path.join(dir, 'panel.cfg');
const original = readFileSync(cfg, 'latin1');

const server = await startServer(panelview, dir, ['--edit', '--scenario', demoFlight]);
const browser = await launchBrowser(playwright, 1);
let page, problems, second;

// The page's gauge by Module!Gauge (the first of that name), and a panel pixel as a page point.
const gauge = (p, name) => p.evaluate((n) => window.livePanel.panel.gauges.find((g) => g.gauge === n), name);
const point = (p, x, y) => p.evaluate(([x, y]) => {
  const rect = document.querySelector('#panel').getBoundingClientRect();
  const k = rect.width / window.livePanel.panel.width;
  return { x: rect.left + x * k, y: rect.top + y * k };
}, [x, y]);

async function drag(p, from, to) {
  const a = await point(p, from.x, from.y), b = await point(p, to.x, to.y);
  await p.mouse.move(a.x, a.y);
  await p.mouse.down();
  for (let i = 1; i <= 8; i += 1) await p.mouse.move(a.x + (b.x - a.x) * i / 8, a.y + (b.y - a.y) * i / 8);
  await p.mouse.up();
}

const changedLines = (text) => {
  const lines = (t) => t.replace(/\n$/, '').split('\n');
  const before = lines(original), after = lines(text);
  const changed = [];
  for (let i = 0; i < Math.max(before.length, after.length); i += 1)
    if (before[i] !== after[i]) changed.push(`${i + 1}: ${(after[i] ?? '(none)').replace(/\r$/, '')}`);
  return changed;
};

await runChecks([
  ['the editor opens with the palette of every gauge and no finding', async () => {
    ({ page, problems } = await openPanel(browser.context, server.url, '1'));
    await page.waitForFunction(() => document.querySelectorAll('#palette .item').length >= 16);
    assert.equal(await page.locator('#edit-controls').isVisible(), true);
    assert.equal(await page.locator('#findings li').first().textContent(), 'none: the check passes');
  }],
  ['a dragged gauge moves, its left edge snapping to its neighbour\'s right edge', async () => {
    const radio = await gauge(page, 'Oskavel!Oskavel');      // 936, 24; the variometer ends at 922
    await drag(page, { x: radio.x + 60, y: radio.y + 60 }, { x: radio.x + 60 - 17, y: radio.y + 60 });
    await eventually('the gauge at its new place', async () => (await gauge(page, 'Oskavel!Oskavel')).x === 922);
    assert.equal(await page.locator('#selected-line').textContent(), '22: gauge06=Oskavel!Oskavel, 922, 24, 138');
  }],
  ['a corner dragged resizes the gauge keeping its bitmap\'s proportions', async () => {
    const autopilot = await gauge(page, 'Velmora!Velmora');  // 672, 206, 167 wide
    // A click that wavers by a pixel selects it and moves nothing, though its top is near another edge.
    await drag(page, { x: autopilot.x + 20, y: autopilot.y + 20 }, { x: autopilot.x + 21, y: autopilot.y + 20 });
    await eventually('selected', async () =>
      (await page.locator('#selected-line').textContent()) === '29: gauge10=Velmora!Velmora, 672, 206, 167');
    const corner = { x: autopilot.x + autopilot.width, y: autopilot.y + autopilot.height };
    await drag(page, corner, { x: corner.x + 33, y: corner.y + 4 });
    const resized = await eventually('the gauge resized', async () => {
      const g = await gauge(page, 'Velmora!Velmora');
      return g.width !== autopilot.width && g;
    });
    assert.ok(resized.width > autopilot.width, `${resized.width} wide`);
    assert.equal(resized.height, Math.round(resized.width * resized.background_height / resized.background_width));
    assert.equal(await page.locator('#selected-line').textContent(),
      `29: gauge10=Velmora!Velmora, 672, 206, ${resized.width}`);
  }],
  ['a gauge dragged from the palette is added where it is dropped, and found reaching beyond the background; a nudge of it undone', async () => {
    const item = page.locator('#palette .item[data-gauge="Dorquel!Dorquel"]');
    await item.scrollIntoViewIfNeeded();
    const box = await item.boundingBox();
    const drop = await point(page, 1080, 470);   // reaching beyond the background's right edge
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    for (let i = 1; i <= 10; i += 1)
      await page.mouse.move(box.x + (drop.x - box.x) * i / 10, box.y + (drop.y - box.y) * i / 10);
    await page.mouse.move(drop.x, drop.y);
    await page.mouse.up();
    const added = await eventually('the added gauge', async () => {
      const all = await page.evaluate(() => window.livePanel.panel.gauges.filter((g) => g.gauge === 'Dorquel!Dorquel'));
      return all.length === 2 && all[1];
    });
    assert.ok(Math.abs(added.x + added.width / 2 - 1080) <= 0.5, `${added.width} wide at ${added.x}`);
    await eventually('the added gauge selected', async () =>
      (await page.locator('#selected-line').textContent()).startsWith('38: gauge16=Dorquel!Dorquel, '));
    await page.keyboard.press('Shift+ArrowRight');
    await eventually('the nudge', async () => (await page.evaluate(() => window.livePanel.panel.gauges[16].x)) === added.x + 10);
    await page.keyboard.press('Control+z');
    await eventually('the nudge undone', async () => (await page.evaluate(() => window.livePanel.panel.gauges[16].x)) === added.x);
  }],
  ['a second page sees every edit', async () => {
    second = await browser.context.newPage();
    await second.goto(server.url);
    await second.waitForFunction(() => window.livePanel.panel && window.livePanel.panel.gauges.length === 17);
    assert.equal((await gauge(second, 'Oskavel!Oskavel')).x, 922);
  }],
  ['Ctrl+S writes exactly the edited lines, and panelview check finds what the page showed', async () => {
    await page.keyboard.press('Control+s');
    await eventually('saved', async () => (await page.evaluate(() => window.livePanel.edit.saves)) === 1);
    const saved = readFileSync(cfg, 'latin1');
    const added = (await page.evaluate(() => window.livePanel.panel.gauges[16]));
    const velmora = await gauge(page, 'Velmora!Velmora');
    assert.deepEqual(changedLines(saved), [
      '22: gauge06=Oskavel!Oskavel, 922, 24, 138',
      `29: gauge10=Velmora!Velmora, 672, 206, ${velmora.width}`,
      `38: gauge16=Dorquel!Dorquel, ${added.x}, ${added.y}, ${added.width}`,
    ]);
    assert.equal(readFileSync(`${cfg}.bak`, 'latin1'), original);
    const shown = await page.locator('#findings li').allTextContents();
    let printed = '';
    try {
      printed = execFileSync(panelview, ['check', dir], { encoding: 'utf8' });
    } catch (failed) {
      printed = failed.stdout;   // exit 1: there are findings
    }
    // Its findings, after the modules it loaded.
    const checked = printed.split('\n').filter((line) => line && !line.startsWith('loaded '))
      .map((line) => line.replace(`${dir}/`, ''));
    assert.match(shown.join('\n'), /^panel\.cfg:38: gauge16=Dorquel!Dorquel: .* reaches beyond the 1100x560 background/m);
    assert.deepEqual(shown, checked);
  }],
  ['a save racing a change on disk is refused, the change kept, and a reload offered', async () => {
    await page.keyboard.press('ArrowDown');
    await eventually('unsaved', async () => (await page.locator('#dirty').textContent()) === 'unsaved changes');
    const theirs = `${readFileSync(cfg, 'latin1')}; someone else's line\r\n`;
    writeFileSync(cfg, theirs, 'latin1');
    await page.click('#save');
    await page.locator('#save-refused').waitFor({ state: 'visible' });
    assert.match(await page.locator('#save-refused-text').textContent(), /panel\.cfg changed on disk since it was opened/);
    assert.equal(readFileSync(cfg, 'latin1'), theirs);
    await page.click('#reload');
    await eventually('the panel as on disk', async () => (await page.locator('#dirty').textContent()) !== 'unsaved changes');
    await page.screenshot({ path: path.join(outputDir, 'panel_editor.png') });
  }],
  ['the gauges kept running through the edits, and no script error on the page', async () => {
    const pieces = await page.evaluate(() => window.livePanel.pieces);
    await eventually('frames still coming', async () => (await page.evaluate(() => window.livePanel.pieces)) > pieces + 5);
    assert.deepEqual(problems, []);
  }],
], async () => {
  await browser.close();
  await stopServer(server);
  rmSync(dir, { recursive: true, force: true });
});
