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
      addLog(message.press ? message.lines : newThisPass(message.lines));
      if (message.scenario_error) addLog([`scenario stopped: ${message.scenario_error.trim()}`], 'error');
      break;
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

connect();
