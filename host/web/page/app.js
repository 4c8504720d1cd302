// The live panel's page: draws the frame pieces the server sends, sends presses, host
// variables, failure switches and scenario controls, and shows the log.
'use strict';

const live = {
  panel: null,          // the server's "panel" message
  scale: 0,             // the scale frames are painted at for this page
  ws: null,
  held: false,
  drawing: Promise.resolve(),
  pieces: 0,            // frame pieces drawn, and their bytes, since the page opened
  pieceBytes: 0,
  lastPieceAt: 0,
};
window.livePanel = live;   // for tests and the curious

const $ = (id) => document.getElementById(id);
const canvas = $('panel');
const context = canvas.getContext('2d');
const stage = $('stage');
const tip = $('tip');
const overlay = $('overlay');
const overlayContext = overlay.getContext('2d');

// Slider ranges by the unit a variable's name carries; anything else gets a range round its value.
const sliderRanges = [
  [/^mach_x20480$/, 0, 20480], [/_x16384$/, 0, 16384], [/_x256$/, -5120, 5120],
  [/^(bank|gyro_heading|magnetic_heading|radar_bearing|adf_relative_bearing)_deg$/, 0, 360],
  [/_deg$/, -90, 90], [/_kt$/, 0, 600], [/^autopilot_altitude_preselect_ft$/, 0, 50000], [/_ft/, 0, 40000],
  [/^latitude_m$/, 0, 10000000], [/^east_m$/, -500000, 500000], [/_m$/, 0, 15000], [/_inhg$/, 27, 32],
  [/_khz$/, 100, 140000], [/^autopilot_vertical_speed$/, -5000, 5000], [/^unit_system$/, 0, 1],
  [/^supply_(a|b|factor)$/, 0, 2], [/^marker_beacon$/, 0, 3], [/^radar_range$/, -1, 100],
];

function sliderRange(name, value) {
  for (const [pattern, low, high] of sliderRanges) if (pattern.test(name)) return [low, high];
  const v = Number.isFinite(value) ? value : 0;
  return [Math.min(0, v * 2), Math.max(100, Math.abs(v) * 2)];
}

// ---- Connection

function connect() {
  const ws = new WebSocket(`ws://${location.host}/ws`);
  ws.binaryType = 'arraybuffer';
  live.ws = ws;
  ws.onopen = () => status('connected');
  ws.onmessage = (message) => {
    if (typeof message.data === 'string') receive(JSON.parse(message.data));
    else drawPiece(message.data);
  };
  ws.onclose = () => {
    status('disconnected: reconnecting…');
    live.scale = 0;
    setTimeout(connect, 1000);
  };
}

function send(message) {
  if (live.ws && live.ws.readyState === WebSocket.OPEN) live.ws.send(JSON.stringify(message));
}

function status(text) {
  $('status').textContent = text;
}

function problem(text) {
  $('problem').textContent = text;
  clearTimeout(problem.timer);
  problem.timer = setTimeout(() => { $('problem').textContent = ''; }, 6000);
}

function receive(message) {
  switch (message.type) {
    case 'panel':
      live.panel = message;
      live.scale = 0;
      layout();
      startEditor(message.edit);
      showVariables(message.variables);
      showFailures(message.failures);
      showScenario(message.scenario);
      showFeed(message.feed);
      break;
    case 'feed': showFeed(message.feed); break;
    case 'variables': showVariables(message.variables); break;
    case 'values': for (const [id, value] of message.values) showValue(id, value); break;
    case 'failures': showFailures(message.failures); break;
    case 'scenario': showScenario(message.scenario); break;
    case 'log':
      // The last of the log, as the pages already there show it, when this one joins.
      if (message.backlog) addLog(message.lines);
      else addLog(message.press ? message.lines : newThisPass(message.lines));
      if (message.scenario_error) addLog([`scenario stopped: ${message.scenario_error.trim()}`], 'error');
      break;
    case 'editor': editorChanged(message); break;
    case 'palette': showPalette(message.gauges); break;
    case 'added': added(message); break;
    case 'saved': saved(message); break;
    case 'error':
      problem(message.message);
      addLog([`error: ${message.message}`], 'error');
      break;
  }
}

// ---- Frames

// Frame pieces are decoded as they come and drawn in the order they came.
function drawPiece(buffer) {
  const header = new DataView(buffer, 0, 20);
  const [scale, x, y] = [0, 4, 8].map((at) => header.getUint32(at, true));
  const decoded = createImageBitmap(new Blob([new Uint8Array(buffer, 20)], { type: 'image/png' }));
  live.drawing = live.drawing.then(() => decoded).then((bitmap) => {
    if (scale === live.scale) {
      context.drawImage(bitmap, x, y);
      live.pieces += 1;
      live.pieceBytes += buffer.byteLength;
      live.lastPieceAt = performance.now();
    }
    bitmap.close();
  }).catch(() => {});
}

// The panel's size on screen (CSS pixels a panel pixel), and the frame scale that keeps it
// crisp there: the smallest the server paints that covers the screen's pixels.
function cssScale() {
  const zoom = $('zoom').value;
  if (zoom !== 'fit') return Number(zoom);
  // Room for the log below the panel.
  const width = stage.clientWidth - 16, height = stage.clientHeight - 16 - 200;
  return Math.max(0.25, Math.min(width / live.panel.width, height / live.panel.height));
}

function layout() {
  if (!live.panel) return;
  const css = cssScale();
  canvas.style.width = `${live.panel.width * css}px`;
  canvas.style.height = `${live.panel.height * css}px`;
  sizeOverlay();
  const wanted = window.devicePixelRatio * css;
  const scales = live.panel.scales;
  // A few percent of enlargement is not worth painting twice the pixels.
  const scale = scales.find((s) => s >= wanted * 0.95) ?? scales[scales.length - 1];
  if (scale === live.scale) return;
  // Keep what is shown, stretched, until the new scale's whole frame comes.
  const old = document.createElement('canvas');
  old.width = canvas.width;
  old.height = canvas.height;
  old.getContext('2d').drawImage(canvas, 0, 0);
  live.scale = scale;
  canvas.width = live.panel.width * scale;
  canvas.height = live.panel.height * scale;
  context.imageSmoothingQuality = 'high';
  context.drawImage(old, 0, 0, canvas.width, canvas.height);
  send({ type: 'view', scale });
}

function sizeOverlay() {
  if (!live.panel) return;
  const rect = canvas.getBoundingClientRect();
  overlay.style.width = `${rect.width}px`;
  overlay.style.height = `${rect.height}px`;
  overlay.width = Math.round(rect.width * window.devicePixelRatio);
  overlay.height = Math.round(rect.height * window.devicePixelRatio);
  drawOverlay();
}

window.addEventListener('resize', layout);
$('zoom').addEventListener('change', layout);
// The device-pixel ratio changes with the browser's zoom.
(function watchPixelRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
    layout();
    watchPixelRatio();
  }, { once: true });
})();

// ---- Mouse

// The gauge and its mouse area under a pointer event: panel pixels, then the gauge's
// background pixels, the first area in list order that holds them (as the host decides).
function under(event) {
  if (!live.panel) return null;
  const rect = canvas.getBoundingClientRect();
  const x = (event.clientX - rect.left) * live.panel.width / rect.width;
  const y = (event.clientY - rect.top) * live.panel.height / rect.height;
  const gauges = live.panel.gauges;
  for (let i = gauges.length - 1; i >= 0; i -= 1) {
    const g = gauges[i];
    if (x < g.x || y < g.y || x >= g.x + g.width || y >= g.y + g.height) continue;
    const bx = Math.floor((x - g.x) * g.background_width / g.width);
    const by = Math.floor((y - g.y) * g.background_height / g.height);
    const area = g.areas.find((a) => bx >= a.x && by >= a.y && bx < a.x + a.width && by < a.y + a.height);
    return { gauge: g, area, x: bx, y: by };
  }
  return null;
}

const cursors = { push: 'pointer', increase: 'zoom-in', decrease: 'zoom-out', none: 'default' };

canvas.addEventListener('pointermove', (event) => {
  const found = under(event);
  const area = found && found.area;
  canvas.style.cursor = area ? (cursors[area.cursor] || 'crosshair') : 'default';
  if (!area) {
    tip.hidden = true;
    return;
  }
  tip.textContent = `${found.gauge.gauge}: ${area.cursor}${area.repeats ? ', repeats while held' : ''}` +
    (area.help_id ? ` — help id ${area.help_id}` : '') + (area.event ? ` — event ${area.event}` : '');
  tip.style.left = `${event.clientX + 14}px`;
  tip.style.top = `${event.clientY + 16}px`;
  tip.hidden = false;
});
canvas.addEventListener('pointerleave', () => { tip.hidden = true; });

canvas.addEventListener('pointerdown', (event) => {
  if (event.button !== 0 || !live.scale) return;
  const rect = canvas.getBoundingClientRect();
  const x = (event.clientX - rect.left) * canvas.width / rect.width;
  const y = (event.clientY - rect.top) * canvas.height / rect.height;
  send({ type: 'press', x, y, scale: live.scale });
  live.held = true;
  canvas.setPointerCapture(event.pointerId);
  event.preventDefault();
});

function release() {
  if (!live.held) return;
  live.held = false;
  send({ type: 'release' });
}
canvas.addEventListener('pointerup', release);
canvas.addEventListener('pointercancel', release);
canvas.addEventListener('lostpointercapture', release);
window.addEventListener('blur', release);

// ---- Host variables

function parseValue(text) {
  const t = text.trim().toLowerCase();
  if (t === 'nan' || t === 'inf' || t === '-inf') return t;
  const v = Number(t);
  return t !== '' && Number.isFinite(v) ? v : null;
}

function showVariables(variables) {
  const body = $('variables').tBodies[0];
  body.textContent = '';
  for (const variable of variables) {
    const row = body.insertRow();
    row.dataset.id = variable.id;
    row.dataset.name = variable.name;
    const label = row.insertCell();
    label.className = 'name';
    label.innerHTML = '<span class="id"></span><span class="label"></span>';
    label.firstChild.textContent = variable.id;
    label.lastChild.textContent = variable.name || '(no name)';
    label.title = `${variable.id} ${variable.name || ''}`.trim();
    const number = document.createElement('input');
    number.className = 'value';
    number.setAttribute('aria-label', `${variable.id} ${variable.name}`);
    const slider = document.createElement('input');
    slider.type = 'range';
    slider.className = 'slider';
    const [low, high] = sliderRange(variable.name, Number(variable.value));
    slider.min = low;
    slider.max = high;
    slider.step = (high - low) / 1000;
    slider.setAttribute('aria-label', `${variable.id} ${variable.name} slider`);
    row.insertCell().append(number);
    row.insertCell().append(slider);
    number.addEventListener('change', () => {
      const value = parseValue(number.value);
      if (value === null) return problem(`${variable.name || variable.id}: not a number: ${number.value}`);
      send({ type: 'set', id: variable.id, value });
    });
    // A drag sends at most 20 values a second: the server limits the messages it accepts.
    let pending = null;
    slider.addEventListener('input', () => {
      number.value = slider.value;
      if (pending) return;
      pending = setTimeout(() => {
        pending = null;
        send({ type: 'set', id: variable.id, value: Number(slider.value) });
      }, 50);
    });
    showValue(variable.id, variable.value);
  }
}

function showValue(id, value) {
  const row = $('variables').querySelector(`tr[data-id="${id}"]`);
  if (!row) return;
  const [number, slider] = row.querySelectorAll('input');
  if (document.activeElement !== number) number.value = typeof value === 'number' ? String(+value.toPrecision(10)) : value;
  if (document.activeElement !== slider && typeof value === 'number') {
    if (value < Number(slider.min)) slider.min = value;
    if (value > Number(slider.max)) slider.max = value;
    slider.value = value;
  }
}

// ---- Failures and scenario

function showFailures(failures) {
  const box = $('failures');
  box.textContent = '';
  for (const failure of failures) {
    const label = document.createElement('label');
    const check = document.createElement('input');
    check.type = 'checkbox';
    check.checked = failure.on;
    check.dataset.key = failure.key;
    check.addEventListener('change', () => send({ type: 'fail', key: failure.key, on: check.checked }));
    label.append(check, ` ${failure.key} ${failure.name}`);
    label.title = `${failure.key} ${failure.name}`;
    box.append(label);
  }
}

function showScenario(scenario) {
  const controls = ['play', 'pause', 'restart', 'speed'].map($);
  for (const control of controls) control.disabled = !scenario;
  if (!scenario) {
    $('scenario-name').textContent = 'none (panelview serve … --scenario FILE plays one)';
    $('scenario-state').textContent = '';
    return;
  }
  $('scenario-name').textContent = scenario.name;
  $('scenario-state').textContent = `${scenario.state}, command ${scenario.command} of ${scenario.commands}`;
  $('speed').value = String(scenario.speed);
}

$('play').addEventListener('click', () => send({ type: 'scenario', action: 'play' }));
$('pause').addEventListener('click', () => send({ type: 'scenario', action: 'pause' }));
$('restart').addEventListener('click', () => send({ type: 'scenario', action: 'restart' }));
$('speed').addEventListener('change', () => send({ type: 'scenario', speed: Number($('speed').value) }));

// ---- FlightGear's feed

function showFeed(feed) {
  const line = $('feed');
  line.hidden = !feed;
  if (!feed) return;
  const seconds = (s) => (s < 10 ? s.toFixed(1) : Math.round(s)) + ' s';
  let text;
  if (feed.connected) {
    text = `FlightGear${feed.aircraft ? ' (' + feed.aircraft + ')' : ''}: ${Math.round(feed.datagrams_per_s)} datagrams/s,` +
      ` the last ${seconds(feed.last_age_s)} ago`;
  } else if (feed.last_age_s >= 0) {
    text = `FlightGear silent for ${seconds(feed.last_age_s)}: the gauges have no supply`;
  } else {
    text = `waiting for FlightGear's datagrams on UDP port ${feed.udp_port}`;
  }
  if (feed.rejected) text += ` · ${feed.rejected} refused`;
  text += feed.telnet_connected ? ' · knobs reach it' : ` · knobs do not reach it: ${feed.telnet_problem}`;
  line.textContent = text;
  line.title = feed.last_rejection ? `last refused: ${feed.last_rejection}` : '';
  line.className = `feed ${feed.connected ? 'live' : 'silent'}`;
}

// ---- Log

const maxLogLines = 2000;

// Some modules send the same events on every pass (the direction finder its tuning): unless
// asked for everything, a pass's lines that the previous pass also had are not shown again.
let previousPass = new Set();
function newThisPass(lines) {
  const seen = previousPass;
  previousPass = new Set(lines);
  return $('every-pass').checked ? lines : lines.filter((line) => !seen.has(line));
}

function addLog(lines, kind) {
  const log = $('log');
  const atEnd = log.scrollTop + log.clientHeight >= log.scrollHeight - 4;
  for (const line of lines) {
    const div = document.createElement('div');
    div.className = kind || line.split(' ', 1)[0];
    div.textContent = line;
    log.append(div);
  }
  while (log.childElementCount > maxLogLines) log.firstElementChild.remove();
  if (atEnd) log.scrollTop = log.scrollHeight;
}
$('clear-log').addEventListener('click', () => { $('log').textContent = ''; });

// Pieces a second and their size, over the last second.
setInterval(() => {
  const now = performance.now();
  const rate = live.pieces - (live.counted || 0), bytes = live.pieceBytes - (live.countedBytes || 0);
  live.counted = live.pieces;
  live.countedBytes = live.pieceBytes;
  if (live.ws && live.ws.readyState === WebSocket.OPEN)
    status(`connected · frames at ${live.scale}× · ${rate} pieces/s, ${(bytes / 1024).toFixed(1)} KiB/s` +
      (now - live.lastPieceAt > 2000 ? ' · panel still' : ''));
}, 1000);

// ---- Editor (panelview serve --edit)

const edit = {
  on: false,            // the server edits this panel
  active: false,        // the page's switch: place gauges rather than operate them
  selected: null,       // id of the selected gauge
  drag: null,           // a move, a resize or a palette gauge on its way
  undo: [], redo: [],   // steps: { undo(), redo() }
  palette: [],
  nextRef: 1,
  saves: 0,             // saves that succeeded
  pendingAdds: new Map(),   // ref -> the undo step waiting for its gauge's id
};
live.edit = edit;

// Snapping reaches this many CSS pixels.
const snapCss = 6;
// A press that goes less far than this selects and moves nothing (snapping would nudge it).
const dragStartCss = 3;
// Corner handles, CSS pixels.
const handleCss = 9;

function startEditor(state) {
  // A panel sent anew (a reload) has new gauges: the steps of the old ones cannot be undone.
  edit.undo = [];
  edit.redo = [];
  edit.selected = null;
  showUndo();
  edit.on = !!state;
  $('edit-controls').hidden = !edit.on;
  $('editor').hidden = !edit.on;
  setEditing(edit.on && $('edit-mode').checked);
  if (edit.on) editorChanged({ edit: state, gauges: live.panel.gauges });
}

function setEditing(on) {
  edit.active = on;
  overlay.classList.toggle('editing', on);
  $('editor').hidden = !edit.on || !on;
  if (!on) edit.drag = null;
  drawOverlay();
}
$('edit-mode').addEventListener('change', () => setEditing($('edit-mode').checked));

function gaugeById(id) { return live.panel && live.panel.gauges.find((g) => g.id === id); }

function editorChanged(message) {
  live.panel.gauges = message.gauges;
  live.panel.edit = message.edit;
  if (edit.selected !== null && !gaugeById(edit.selected)) edit.selected = null;
  $('dirty').textContent = message.edit.dirty ? 'unsaved changes' : edit.saves ? 'saved' : '';
  $('dirty').classList.toggle('saved', !message.edit.dirty);
  showFindings(message.edit.findings);
  showSelection();
  drawOverlay();
}

function showFindings(findings) {
  const list = $('findings');
  list.textContent = '';
  if (findings.length === 0) {
    const li = document.createElement('li');
    li.className = 'clean';
    li.textContent = 'none: the check passes';
    list.append(li);
  }
  for (const finding of findings) {
    const li = document.createElement('li');
    li.textContent = finding;
    const line = Number((finding.match(/^panel\.cfg:(\d+):/) || [])[1]);
    const g = live.panel.gauges.find((candidate) => candidate.line === line);
    if (g) li.addEventListener('click', () => select(g.id));
    list.append(li);
  }
}

function showSelection() {
  const box = $('selection');
  const g = gaugeById(edit.selected);
  if (!g) {
    box.textContent = 'Click a gauge to select it; drag it to move it, its corner to resize it (Shift: freely), ' +
      'arrows nudge it (Shift: by 10), Delete removes it.';
    return;
  }
  box.textContent = '';
  const title = document.createElement('div');
  title.textContent = `${g.gauge} — ${g.width}×${g.height} at ${g.x},${g.y - windowTop(g)} (panel pixels)`;
  const line = document.createElement('code');
  line.id = 'selected-line';
  line.textContent = `${g.line}: ${g.line_text}`;
  box.append(title, line);
  for (const finding of g.findings) {
    const div = document.createElement('div');
    div.className = 'finding';
    div.textContent = finding.replace(/^panel\.cfg:\d+: /, '');
    box.append(div);
  }
}

function select(id) {
  edit.selected = id;
  showSelection();
  drawOverlay();
}

function windowOf(g) { return live.panel.windows.find((w) => g.y >= w.y && g.y < w.y + w.height) || live.panel.windows[0]; }
function windowTop(g) { return windowOf(g).y; }

// Panel pixels a CSS pixel, and a pointer event's point in panel pixels.
function panelPerCss() { return live.panel.width / canvas.getBoundingClientRect().width; }
function panelPoint(event) {
  const rect = canvas.getBoundingClientRect();
  return { x: (event.clientX - rect.left) * live.panel.width / rect.width, y: (event.clientY - rect.top) * live.panel.height / rect.height };
}

function drawOverlay() {
  const c = overlayContext;
  c.setTransform(1, 0, 0, 1, 0, 0);
  c.clearRect(0, 0, overlay.width, overlay.height);
  if (!live.panel || !edit.on || !edit.active) return;
  const k = overlay.width / live.panel.width;
  c.setTransform(k, 0, 0, k, 0, 0);
  const px = 1 / k;
  for (const g of live.panel.gauges) {
    const moving = edit.drag && edit.drag.id === g.id;
    c.lineWidth = px;
    c.setLineDash([]);
    c.strokeStyle = g.findings && g.findings.length ? '#ff6b5a' : 'rgba(224,160,64,.55)';
    c.strokeRect(g.x + px / 2, g.y + px / 2, g.width - px, g.height - px);
    if (moving) {
      c.setLineDash([4 * px, 3 * px]);
      c.strokeStyle = '#fff8';
      c.strokeRect(g.x, g.y, g.width, g.height);
    }
  }
  const g = gaugeById(edit.selected);
  const box = edit.drag && edit.drag.box ? edit.drag.box : g;
  if (edit.drag && edit.drag.picture && edit.drag.box) {
    c.globalAlpha = 0.85;
    c.drawImage(edit.drag.picture, box.x, box.y, box.width, box.height);
    c.globalAlpha = 1;
  }
  if (box) {
    c.setLineDash([]);
    c.lineWidth = 2 * px;
    c.strokeStyle = '#4fc3ff';
    c.strokeRect(box.x, box.y, box.width, box.height);
    const h = handleCss * panelPerCss();
    c.fillStyle = '#4fc3ff';
    for (const [cx, cy] of corners(box)) c.fillRect(cx - h / 2, cy - h / 2, h, h);
  }
  if (edit.drag && edit.drag.snaps) {
    c.strokeStyle = '#ff4fd8';
    c.lineWidth = px;
    for (const s of edit.drag.snaps) {
      c.beginPath();
      if (s.x !== undefined) { c.moveTo(s.x, 0); c.lineTo(s.x, live.panel.height); }
      else { c.moveTo(0, s.y); c.lineTo(live.panel.width, s.y); }
      c.stroke();
    }
  }
}

function corners(b) {
  return [[b.x, b.y], [b.x + b.width, b.y], [b.x, b.y + b.height], [b.x + b.width, b.y + b.height]];
}

// The gauge drawn topmost at a panel point.
function gaugeAt(p) {
  const gauges = live.panel.gauges;
  for (let i = gauges.length - 1; i >= 0; i -= 1) {
    const g = gauges[i];
    if (p.x >= g.x && p.y >= g.y && p.x < g.x + g.width && p.y < g.y + g.height) return g;
  }
  return null;
}

// The edges a box's edges snap to: the other gauges' of its window and the window's own.
function snapTargets(win, exceptId) {
  const xs = [0, win.width], ys = [win.y, win.y + win.height];
  for (const g of live.panel.gauges) {
    if (g.id === exceptId || windowOf(g) !== win) continue;
    xs.push(g.x, g.x + g.width);
    ys.push(g.y, g.y + g.height);
  }
  return { xs, ys };
}

// The nearest target to any of `edges` within reach: the shift to it, and the line snapped to.
function nearest(edges, targets, reach) {
  let best = null;
  for (const e of edges) for (const t of targets) {
    const d = t - e;
    if (Math.abs(d) <= reach && (!best || Math.abs(d) < Math.abs(best.d))) best = { d, at: t };
  }
  return best;
}

function snappedMove(box, win, id, free) {
  const b = { ...box, x: Math.round(box.x), y: Math.round(box.y) };
  const snaps = [];
  if (!free) {
    const reach = snapCss * panelPerCss();
    const { xs, ys } = snapTargets(win, id);
    const sx = nearest([b.x, b.x + b.width], xs, reach);
    const sy = nearest([b.y, b.y + b.height], ys, reach);
    if (sx) { b.x += sx.d; snaps.push({ x: sx.at }); }
    if (sy) { b.y += sy.d; snaps.push({ y: sy.at }); }
  }
  return { box: b, snaps };
}

function pointerDownEditing(event) {
  if (event.button !== 0 || !live.panel) return;
  const p = panelPoint(event);
  const selected = gaugeById(edit.selected);
  const reach = handleCss * panelPerCss();
  if (selected) {
    const i = corners(selected).findIndex(([cx, cy]) => Math.abs(p.x - cx) <= reach && Math.abs(p.y - cy) <= reach);
    if (i >= 0) {
      // The opposite corner stays.
      const [ax, ay] = corners(selected)[3 - i];
      edit.drag = { kind: 'resize', id: selected.id, anchor: { x: ax, y: ay }, start: { ...selected }, box: null,
        picture: snapshot(selected), down: { x: event.clientX, y: event.clientY } };
      overlay.setPointerCapture(event.pointerId);
      event.preventDefault();
      return;
    }
  }
  const g = gaugeAt(p);
  select(g ? g.id : null);
  if (!g) return;
  edit.drag = { kind: 'move', id: g.id, from: { x: event.clientX, y: event.clientY }, start: { x: g.x, y: g.y, width: g.width, height: g.height },
    box: null, picture: snapshot(g), down: { x: event.clientX, y: event.clientY } };
  overlay.setPointerCapture(event.pointerId);
  event.preventDefault();
}

// What the panel shows of a gauge now, to draw where it is being taken.
function snapshot(g) {
  const s = live.scale || 1;
  const picture = document.createElement('canvas');
  picture.width = Math.max(1, Math.round(g.width * s));
  picture.height = Math.max(1, Math.round(g.height * s));
  picture.getContext('2d').drawImage(canvas, g.x * s, g.y * s, g.width * s, g.height * s, 0, 0, picture.width, picture.height);
  return picture;
}

function pointerMoveEditing(event) {
  const d = edit.drag;
  if (!d || d.kind === 'palette') return;
  if (d.down) {
    if (Math.hypot(event.clientX - d.down.x, event.clientY - d.down.y) < dragStartCss) return;
    d.down = null;
  }
  const p = panelPoint(event);
  const g = gaugeById(d.id);
  if (!g) { edit.drag = null; return; }
  const win = windowOf(g);
  if (d.kind === 'move') {
    // By how far the pointer went on the screen: the panel's place on the page may shift meanwhile.
    const k = panelPerCss();
    const moved = { x: d.start.x + (event.clientX - d.from.x) * k, y: d.start.y + (event.clientY - d.from.y) * k,
      width: d.start.width, height: d.start.height };
    Object.assign(d, snappedMove(moved, win, d.id, event.altKey));
  } else {
    // The corner follows the pointer, snapped; the size keeps the bitmap's proportions unless Shift.
    const reach = snapCss * panelPerCss();
    const { xs, ys } = snapTargets(win, d.id);
    let cx = p.x, cy = p.y;
    const snaps = [];
    const sx = nearest([cx], xs, reach), sy = nearest([cy], ys, reach);
    if (sx) { cx = sx.at; snaps.push({ x: sx.at }); }
    if (sy) { cy = sy.at; snaps.push({ y: sy.at }); }
    let width = Math.max(4, Math.abs(cx - d.anchor.x)), height = Math.max(4, Math.abs(cy - d.anchor.y));
    if (!event.shiftKey && g.background_width > 0) {
      const ratio = g.background_height / g.background_width;
      // The larger of the two the pointer asks for decides.
      if (height / ratio > width) width = height / ratio;
      height = width * ratio;
      if (snaps.length) snaps.length = 0;
    }
    width = Math.round(width);
    height = Math.round(event.shiftKey || !(g.background_width > 0) ? height : width * g.background_height / g.background_width);
    const x = cx < d.anchor.x ? d.anchor.x - width : d.anchor.x;
    const y = cy < d.anchor.y ? d.anchor.y - height : d.anchor.y;
    d.box = { x: Math.round(x), y: Math.round(y), width, height };
    d.snaps = snaps;
  }
  drawOverlay();
}

function pointerUpEditing() {
  const d = edit.drag;
  edit.drag = null;
  if (d && d.box && d.kind !== 'palette') {
    const b = d.box, s = d.start;
    if (b.x !== s.x || b.y !== s.y || b.width !== s.width || b.height !== s.height) place(d.id, s, b);
  }
  drawOverlay();
}

overlay.addEventListener('pointerdown', pointerDownEditing);
overlay.addEventListener('pointermove', pointerMoveEditing);
overlay.addEventListener('pointerup', pointerUpEditing);
overlay.addEventListener('pointercancel', () => { edit.drag = null; drawOverlay(); });

// ---- Edits and their undo

function doStep(step) {
  step.redo();
  edit.undo.push(step);
  edit.redo = [];
  showUndo();
}

function showUndo() {
  $('undo').disabled = edit.undo.length === 0;
  $('redo').disabled = edit.redo.length === 0;
}

function undo() {
  const step = edit.undo.pop();
  if (!step) return;
  step.undo();
  edit.redo.push(step);
  showUndo();
}

function redo() {
  const step = edit.redo.pop();
  if (!step) return;
  step.redo();
  edit.undo.push(step);
  showUndo();
}

const boxOf = (b) => ({ x: b.x, y: b.y, width: b.width, height: b.height });

function place(id, from, to) {
  const before = boxOf(from), after = boxOf(to);
  doStep({
    undo: () => send({ type: 'place', id, ...before }),
    redo: () => send({ type: 'place', id, ...after }),
  });
}

function removeGauge(id) {
  doStep({
    undo: () => send({ type: 'restore', id }),
    redo: () => send({ type: 'remove', id }),
  });
  if (edit.selected === id) select(null);
}

function addGauge(entry, box) {
  const step = { id: null, added: false };
  step.redo = () => {
    if (step.id === null) {
      const ref = edit.nextRef++;
      edit.pendingAdds.set(ref, step);
      send({ type: 'add', module: entry.module, gauge: entry.name, ref, ...box });
    } else {
      send({ type: 'restore', id: step.id });
    }
  };
  step.undo = () => { if (step.id !== null) send({ type: 'remove', id: step.id }); };
  doStep(step);
}

function added(message) {
  const step = edit.pendingAdds.get(message.ref);
  edit.pendingAdds.delete(message.ref);
  if (step) step.id = message.id;
  select(message.id);
}

function save() { send({ type: 'save' }); }

function saved(message) {
  if (message.ok) {
    edit.saves += 1;
    $('save-refused').hidden = true;
    $('dirty').textContent = 'saved';
    $('dirty').classList.add('saved');
    $('dirty').title = 'panel.cfg saved; the previous one is panel.cfg.bak';
    return;
  }
  $('save-refused-text').textContent = message.message;
  $('save-refused').hidden = false;
  problem(message.message);
}

$('undo').addEventListener('click', undo);
$('redo').addEventListener('click', redo);
$('save').addEventListener('click', save);
$('reload').addEventListener('click', () => {
  edit.undo = [];
  edit.redo = [];
  showUndo();
  select(null);
  $('save-refused').hidden = true;
  send({ type: 'reload' });
});
$('save-refused-close').addEventListener('click', () => { $('save-refused').hidden = true; });

window.addEventListener('keydown', (event) => {
  if (!edit.on || !edit.active) return;
  const typing = event.target instanceof HTMLInputElement && event.target.type !== 'checkbox' ||
    event.target instanceof HTMLSelectElement;
  const key = event.key.toLowerCase();
  if ((event.ctrlKey || event.metaKey) && key === 's') {
    event.preventDefault();
    save();
    return;
  }
  if (typing) return;
  if ((event.ctrlKey || event.metaKey) && (key === 'z' || key === 'y')) {
    event.preventDefault();
    if (key === 'y' || event.shiftKey) redo(); else undo();
    return;
  }
  const g = gaugeById(edit.selected);
  if (!g) return;
  const steps = { arrowleft: [-1, 0], arrowright: [1, 0], arrowup: [0, -1], arrowdown: [0, 1] }[key];
  if (steps) {
    event.preventDefault();
    const n = event.shiftKey ? 10 : 1;
    place(g.id, g, { ...boxOf(g), x: g.x + steps[0] * n, y: g.y + steps[1] * n });
  } else if (key === 'delete' || key === 'backspace') {
    event.preventDefault();
    removeGauge(g.id);
  } else if (key === 'escape') {
    select(null);
  }
});

// ---- The palette: every gauge the modules on the search path hold

function showPalette(gauges) {
  edit.palette = gauges;
  const box = $('palette');
  box.textContent = '';
  for (const entry of gauges) {
    const item = document.createElement('div');
    item.className = 'item';
    item.dataset.gauge = entry.gauge;
    item.title = `${entry.gauge}: ${entry.default_width} pixels wide by default`;
    if (entry.picture) {
      const img = document.createElement('img');
      img.src = entry.picture;
      img.alt = '';
      item.append(img);
    }
    // A long name breaks after its module's.
    const bang = entry.gauge.indexOf('!') + 1;
    item.append(entry.gauge.slice(0, bang), document.createElement('wbr'), entry.gauge.slice(bang));
    item.addEventListener('pointerdown', (event) => startPaletteDrag(event, entry, item));
    box.append(item);
  }
}

function startPaletteDrag(event, entry, item) {
  if (event.button !== 0 || !edit.active) return;
  event.preventDefault();
  const ghost = document.createElement('img');
  ghost.className = 'dragged';
  if (entry.picture) ghost.src = entry.picture;
  const k = 1 / panelPerCss();
  const width = entry.default_width, height = entry.background_width > 0
    ? Math.round(width * entry.background_height / entry.background_width) : width;
  ghost.style.width = `${width * k}px`;
  ghost.style.height = `${height * k}px`;
  document.body.append(ghost);
  const move = (e) => {
    ghost.style.left = `${e.clientX - width * k / 2}px`;
    ghost.style.top = `${e.clientY - height * k / 2}px`;
  };
  move(event);
  const up = (e) => {
    window.removeEventListener('pointermove', move);
    window.removeEventListener('pointerup', up);
    ghost.remove();
    const rect = canvas.getBoundingClientRect();
    if (e.clientX < rect.left || e.clientY < rect.top || e.clientX >= rect.right || e.clientY >= rect.bottom) return;
    const p = panelPoint(e);
    addGauge(entry, { x: Math.round(p.x - width / 2), y: Math.round(p.y - height / 2), width, height });
  };
  window.addEventListener('pointermove', move);
  window.addEventListener('pointerup', up);
}

connect();
