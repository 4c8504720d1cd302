// The live panel in Chromium: a press on the autopilot's ALTITUDE window steps the pre-select
// (its event in the log, its digits redrawn, and in the log of a page that joins later), the
// airspeed control turns the airspeed needle.
// usage: node live_panel.mjs PANELVIEW PANEL_DIR OUTPUT_DIR
import assert from 'node:assert/strict';
import path from 'node:path';

import {
  differingPixels, eventually, framePixels, frameBox, gauge, launchBrowser, openPanel, pagePoint,
  playwrightOrSkip, runChecks, startServer, stopServer,
} from './support.mjs';

const [panelview, panelDir, outputDir] = process.argv.slice(2);
const playwright = playwrightOrSkip();
const server = await startServer(panelview, panelDir);
const browser = await launchBrowser(playwright, 2);
let page, problems;

// The autopilot's ALTITUDE window, in its background's pixels; its right half steps up.
const altitudeWindow = { x: 59, y: 14, width: 48, height: 15 };
const altitudeUpPoint = { x: 94, y: 24 };

await runChecks([
  ['on a screen of two device pixels a CSS pixel the panel comes in scale-2 frames', async () => {
    ({ page, problems } = await openPanel(browser.context, server.url, '1'));
    assert.equal(await page.evaluate(() => window.livePanel.scale), 2);
    // Served without --edit: no editing controls in sight.
    assert.ok(await page.locator('#edit-controls').isHidden(), 'Edit, Undo, Redo and Save shown on a panel not being edited');
  }],
  ['a press on the right half of ALTITUDE sends 65892 and changes the window\'s number', async () => {
    const autopilot = await gauge(page, 'Velmora!Velmora');
    const window = await frameBox(page, autopilot, altitudeWindow);
    const before = await framePixels(page, window);
    const point = await pagePoint(page, autopilot, altitudeUpPoint.x + 0.5, altitudeUpPoint.y + 0.5);
    await page.mouse.click(point.x, point.y);
    await page.waitForFunction(() => document.querySelector('#log').textContent.includes('event 65892 0'));
    const changed = await eventually('the ALTITUDE window redrawn',
      async () => differingPixels(before, await framePixels(page, window)));
    assert.ok(changed > 20, `${changed} pixels of the window changed`);
    // The press went to the up half only: nothing stepped down.
    assert.ok(!(await page.locator('#log').textContent()).includes('event 65893'));
  }],
  ['over an area the cursor and the tooltip say its kind', async () => {
    const autopilot = await gauge(page, 'Velmora!Velmora');
    const up = await pagePoint(page, autopilot, altitudeUpPoint.x + 0.5, altitudeUpPoint.y + 0.5);
    await page.mouse.move(up.x, up.y);
    assert.equal(await page.locator('#panel').evaluate((canvas) => canvas.style.cursor), 'zoom-in');
    assert.match(await page.locator('#tip').textContent(), /^Velmora!Velmora: increase, repeats while held/);
    const pwr = await pagePoint(page, autopilot, 145.5, 41.5);
    await page.mouse.move(pwr.x, pwr.y);
    assert.equal(await page.locator('#panel').evaluate((canvas) => canvas.style.cursor), 'pointer');
    assert.match(await page.locator('#tip').textContent(), /^Velmora!Velmora: push/);
  }],
  ['moving the airspeed control moves the airspeed needle', async () => {
    const airspeed = await gauge(page, 'Linmore!Linmore');
    const dial = await frameBox(page, airspeed, { x: 0, y: 0, width: airspeed.background_width, height: airspeed.background_height });
    const before = await framePixels(page, dial);
    const slider = page.locator('tr[data-name="airspeed_kt"] input.slider');
    await slider.evaluate((input) => {
      input.value = String(Number(input.min) + (Number(input.max) - Number(input.min)) * 0.5);
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    const changed = await eventually('the airspeed needle redrawn',
      async () => differingPixels(before, await framePixels(page, dial)));
    assert.ok(changed > 50, `${changed} pixels of the airspeed dial changed`);
    await eventually('the airspeed field shows the new value',
      async () => Number(await page.locator('tr[data-name="airspeed_kt"] input.value').inputValue()) > 0);
  }],
  ['every variable\'s name shows whole, and the page has its icon', async () => {
    const cut = await page.locator('#variables td.name').evaluateAll((cells) => cells
      .filter((cell) => cell.scrollWidth > cell.clientWidth + 1 ||
        (cell.querySelector('.label').textContent !== '(no name)' && !cell.title.endsWith(cell.querySelector('.label').textContent)))
      .map((cell) => cell.textContent));
    assert.deepEqual(cut, []);
    assert.ok(await page.locator('tr[data-name="autopilot_altitude_preselect_ft"]').count() === 1);
    const icon = await page.evaluate(async () => {
      const reply = await fetch('/favicon.ico');
      return { status: reply.status, type: reply.headers.get('content-type') };
    });
    assert.deepEqual(icon, { status: 200, type: 'image/svg+xml' });
  }],
  ['a page that joins later shows the last of the log, the press among it', async () => {
    const late = await browser.context.newPage();
    await late.goto(server.url);
    await late.waitForFunction(() => document.querySelector('#log').textContent.includes('event 65892 0'));
    await late.close();
    await page.bringToFront();
  }],
  ['a screenshot for people to look at, and no script error on the page', async () => {
    await page.screenshot({ path: path.join(outputDir, 'live_panel.png') });
    assert.deepEqual(problems, []);
  }],
], async () => {
  await browser.close();
  await stopServer(server);
});
