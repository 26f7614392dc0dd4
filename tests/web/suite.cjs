// The browser suite: the web build in Debian's chromium (headless), driven with
// touches. Pages come from a server on 127.0.0.1 only.
//   node suite.cjs --dist DIR --artefacts DIR [--only NAME]
// Ends with "web: N passed, M failed".
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { execFileSync, spawn } = require('child_process');
const { chromium } = require('playwright-core');
const { App, Check, expect, centre, sleep } = require('./app.cjs');

const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? args[i + 1] : fallback;
};
const dist = path.resolve(opt('dist', path.join(__dirname, '../../build-web/dist')));
const artefacts = path.resolve(opt('artefacts', path.join(__dirname, '../../build-web/web-artefacts')));
const only = opt('only', null);
fs.mkdirSync(artefacts, { recursive: true });

// ---- the page server ---------------------------------------------------------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json' };
// `overrides` maps a path to a body served in place of the file (a new version).
function serve(root) {
  const overrides = new Map();
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (overrides.has(url.pathname)) {
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(url.pathname)] || 'text/plain', 'Cache-Control': 'no-store' });
      res.end(overrides.get(url.pathname));
      return;
    }
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(root)) { res.writeHead(403); res.end(); return; }
    if (file.endsWith(path.sep)) file = path.join(file, 'index.html');
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404, { 'Content-Type': 'text/plain' }); res.end('not found'); return; }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end(body);
    });
  });
  server.overrides = overrides;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- helpers shared by the tests ------------------------------------------------
const VIEWPORT = { width: 1024, height: 640 };
// Chromium draws WebGL in software here, so frames are slow at high pixel ratios:
// the long tests run at ratio 1, one test checks a phone's ratio of 3.
const PHONE_RATIO = 3;

async function openApp(browser, base, ratio = 1) {
  const context = await browser.newContext({ viewport: VIEWPORT, deviceScaleFactor: ratio, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error' && !/^Failed to load resource/.test(m.text())) errors.push(m.text());
  });
  // Everything the page asks for must be there (the browser's own icon request aside).
  page.on('response', (r) => {
    if (r.status() >= 400 && !r.url().endsWith('/favicon.ico')) errors.push(r.status() + ' for ' + r.url());
  });
  const cdp = await context.newCDPSession(page);
  await page.goto(base);
  const app = new App(page, cdp);
  app.errors = errors;
  app.context = context;
  return app;
}

async function menuReady(app) {
  await app.waitScene(1, 30000);
  await sleep(400);
  const d = await app.dump();
  const later = d.ui.find((e) => e.path.endsWith('LaterButton') && e.visible !== false);
  if (later) { await app.tapAt(...centre(later)); await sleep(300); }
}

// Narrow screens show the menu's columns as tabs; shows column `name` if so.
async function showTab(app, name) {
  const d = await app.dump();
  const tab = d.ui.find((e) => e.path.endsWith('ColumnTabs/' + name + 'Tab') && e.visible !== false);
  if (tab) { await app.tapAt(...centre(tab)); await sleep(250); }
}

const bodies = (d, type) => d.world.filter((e) => e.kind === 'body' && (e.sprite || '').split('.')[0] === type);
const nearest = (entries, [x, y]) =>
  entries.reduce((best, e) => {
    const [cx, cy] = centre(e);
    const d2 = (cx - x) ** 2 + (cy - y) ** 2;
    return !best || d2 < best.d2 ? { e, d2 } : best;
  }, null)?.e;

async function pinOf(app, body, pin) {
  const d = await app.dump();
  const pins = d.world.filter((e) => e.kind === 'pin' && e.path === body.path + '/' + pin + '/PinHole');
  expect(pins.length > 0, 'no pin ' + pin + ' on ' + body.path);
  return nearest(pins, centre(body));
}

// Adds a component from the list and drags it with a finger to `at`.
async function place(app, type, at) {
  const before = bodies(await app.dump(), type).map(centre);
  const isNew = (e) => before.every(([x, y]) => Math.abs(centre(e)[0] - x) > 5 || Math.abs(centre(e)[1] - y) > 5);
  await app.tap({ path: 'Dock/Edit' });
  await app.tap({ path: 'AddButton' });
  await app.tap({ path: 'ComponentList/' + type, kind: 'button' }, { settle: true, scroll: true });
  for (let i = 0; i < 3; i++) {
    const placed = await app.waitFor((d) => bodies(d, type).find(isNew), 5000, 'the new ' + type);
    const [x, y, w, h] = placed.rect;
    const [cx, cy] = centre(placed);
    const reach = Math.max(12, w / 3);
    if (Math.abs(cx - at[0]) <= reach && Math.abs(cy - at[1]) <= reach) return placed;
    // Grab it near its top edge, clear of the pins at its sides.
    const gx = x + w / 2, gy = y + h * 0.3;
    await app.drag(gx, gy, at[0] - (cx - gx), at[1] - (cy - gy));
    await sleep(300);
  }
  throw new Check('could not drag the ' + type + ' to ' + at);
}

const looksLit = ([r, g, b]) => r > 150 && g > 120 && r - b > 50;

// ---- the tests --------------------------------------------------------------------
const tests = [];
const test = (name, fn, ratio = 1) => tests.push({ name, fn, ratio });

test('starts to the main menu on a full-window canvas at a phone\'s pixel ratio', async (app) => {
  await menuReady(app);
  await app.find({ path: 'NewProjectButton' });
  const page = await app.page.evaluate(() => {
    const c = document.getElementById('canvas');
    return {
      css: [c.clientWidth, c.clientHeight], backing: [c.width, c.height], dpr: devicePixelRatio,
      inner: [innerWidth, innerHeight], scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
      touchAction: getComputedStyle(c).touchAction,
    };
  });
  expect(page.css[0] === page.inner[0] && page.css[1] === page.inner[1], 'the canvas is ' + page.css + ', the window ' + page.inner);
  expect(Math.abs(page.backing[0] - page.css[0] * page.dpr) <= 1 && Math.abs(page.backing[1] - page.css[1] * page.dpr) <= 1,
    'the canvas has ' + page.backing + ' pixels for ' + page.css + ' at ratio ' + page.dpr);
  expect(page.scroll[0] <= page.inner[0] && page.scroll[1] <= page.inner[1], 'the page scrolls: ' + page.scroll);
  expect(page.touchAction === 'none', 'touch-action is ' + page.touchAction);
  const d = await app.dump();
  expect(d.drawable[0] === page.backing[0] && d.drawable[1] === page.backing[1], 'the app draws at ' + d.drawable);
  expect(page.dpr === PHONE_RATIO, 'the page runs at ratio ' + page.dpr);
  await app.screenshot(path.join(artefacts, 'main-menu.png'));
  // A tap lands where it is drawn at this ratio too: New project opens its panel.
  await app.tap({ path: 'NewProjectButton' });
  await app.find({ path: 'CreateProjectName', kind: 'input' }, 'ui', 5000);
}, PHONE_RATIO);

test('a circuit built with taps lights its lamp, and a reload keeps it', async (app) => {
  await menuReady(app);
  await app.tap({ path: 'NewProjectButton' });
  await app.tap({ path: 'CreateProjectName', kind: 'input' }, { settle: true });
  // The hidden field that brings up a phone's keyboard has the focus.
  const focused = await app.page.evaluate(() => document.activeElement && document.activeElement.id);
  expect(focused === 'keyboard', 'the on-screen keyboard field is not focused (' + focused + ')');
  await app.page.keyboard.type('Web Circuix', { delay: 30 });
  await app.page.keyboard.press('Backspace');
  await app.page.keyboard.type('t', { delay: 30 });
  await app.find({ path: 'CreateProjectName', text: 'Web Circuit' }, 'ui', 5000).catch(async () => {
    const d = await app.dump();
    const field = d.ui.find((e) => e.path.endsWith('CreateProjectName'));
    throw new Check('the name field reads ' + JSON.stringify(field && field.text));
  });
  await app.tap({ path: 'CreateButton' });
  await app.waitScene(2, 20000);
  await sleep(800);

  const { width, height } = VIEWPORT;
  let sw = await place(app, 'ToggleButton', [width * 0.38, height * 0.55]);
  let lamp = await place(app, 'OneBitMonitor', [width * 0.66, height * 0.55]);
  await app.tap({ path: 'Dock/GenerateLine' });
  await app.tapAt(...centre(await pinOf(app, sw, 'Out')));
  await app.tapAt(...centre(await pinOf(app, lamp, 'In')));
  await sleep(200);
  await app.tap({ path: 'Dock/GenerateLine' });  // no mode: touches reach the switch
  await sleep(300);
  expect((await pinOf(app, lamp, 'In')).sprite === 'Pin.Connected', "the lamp's input does not show its wire");

  const current = async (e) => nearest(bodies(await app.dump(), e.sprite.split('.')[0]), centre(e));
  if ((await current(sw)).sprite === 'ToggleButton.On') {
    await app.tapAt(...centre(await current(sw)));
    await app.waitFor(async () => (await current(lamp)).sprite === 'OneBitMonitor.Off', 5000, 'the lamp to go dark');
  }
  await sleep(300);
  lamp = await current(lamp);
  const dark = await app.colourOf(lamp.rect, path.join(artefacts, 'workspace-off.png'));
  await app.tapAt(...centre(await current(sw)));
  await app.waitFor(async () => (await current(lamp)).sprite === 'OneBitMonitor.On', 5000, 'the lamp to light');
  await sleep(300);
  const lit = await app.colourOf(lamp.rect, path.join(artefacts, 'workspace-lit.png'));
  expect(looksLit(lit), 'lamp pixels not lit: ' + lit.map(Math.round));
  expect(lit[0] > dark[0] + 60, 'lamp pixels barely changed: ' + dark.map(Math.round) + ' -> ' + lit.map(Math.round));

  // Home, which saves the project.
  await app.tap({ path: 'HomeButton' });
  await app.waitScene(1, 20000);
  await app.dataWritten();

  await app.page.reload();
  await menuReady(app);
  await showTab(app, 'Recent');
  await app.find({ path: 'RecentList/Content/ProjectEntry', text: 'Web Circuit' }, 'ui', 10000);
  await app.screenshot(path.join(artefacts, 'main-menu-after-reload.png'));
  await app.tap({ path: 'RecentList/Content/ProjectEntry', text: 'Web Circuit' }, { settle: true });
  await app.tap({ path: 'OpenPanel/OpenButton' }, { settle: true });
  await app.waitScene(2, 20000);
  const d = await app.waitFor((x) => (x.world.filter((e) => e.kind === 'body').length === 2 ? x : null), 10000, 'two components');
  sw = bodies(d, 'ToggleButton')[0];
  lamp = bodies(d, 'OneBitMonitor')[0];
  expect(sw && lamp, 'reopened without its switch or lamp');
  expect((await pinOf(app, lamp, 'In')).sprite === 'Pin.Connected', 'the reopened lamp has no wire');
});

test('a reload straight from the workspace opens it again with what was placed', async (app) => {
  await menuReady(app);
  await app.tap({ path: 'NewProjectButton' });
  await app.tap({ path: 'CreateProjectName', kind: 'input' }, { settle: true });
  await app.page.keyboard.type('Unfinished', { delay: 20 });
  await app.tap({ path: 'CreateButton' });
  await app.waitScene(2, 20000);
  await sleep(800);
  await place(app, 'ToggleButton', [VIEWPORT.width * 0.5, VIEWPORT.height * 0.5]);
  await sleep(300);
  // No Home: the page ends while the project is open, and the next start opens it.
  await app.page.reload();
  await app.waitScene(2, 20000);
  await app.find({ path: 'ProjectName', text: 'Unfinished' }, 'ui', 10000);
  await app.waitFor((d) => bodies(d, 'ToggleButton').length === 1, 10000, 'the switch placed before the reload');
  // Home: the next start is the menu again.
  await app.tap({ path: 'HomeButton' });
  await app.waitScene(1, 20000);
  await app.dataWritten();
  await app.page.reload();
  await menuReady(app);
});

test('a long press on a part opens its menu, whose Delete the Undo button takes back', async (app) => {
  await menuReady(app);
  await app.tap({ path: 'NewProjectButton' });
  await app.tap({ path: 'CreateProjectName', kind: 'input' }, { settle: true });
  await app.page.keyboard.type('Touch edits', { delay: 20 });
  await app.tap({ path: 'CreateButton' });
  await app.waitScene(2, 20000);
  await sleep(800);
  const gate = await place(app, 'AND', [VIEWPORT.width * 0.5, VIEWPORT.height * 0.5]);
  await app.tap({ path: 'Dock/Edit' });
  await sleep(200);
  const [x, y, w, h] = gate.rect;
  await app.touch('touchStart', [[x + w / 2, y + h * 0.3]]);
  await sleep(900);  // held still: a long press
  await app.touch('touchEnd', []);
  await app.screenshot(path.join(artefacts, 'part-menu.png'));
  await app.tap({ path: 'PartMenu/PartMenu.Delete' }, { settle: true });
  await app.waitFor((d) => bodies(d, 'AND').length === 0, 5000, 'the gate to be deleted');
  await app.tap({ path: 'UndoButton' });
  await app.waitFor((d) => bodies(d, 'AND').length === 1, 5000, 'the gate to come back');
  await app.tap({ path: 'RedoButton' });
  await app.waitFor((d) => bodies(d, 'AND').length === 0, 5000, 'the deletion redone');
});

test('a probed clock draws its waveform and its VCD export is a download', async (app) => {
  await menuReady(app);
  await app.tap({ path: 'NewProjectButton' });
  await app.tap({ path: 'CreateProjectName', kind: 'input' }, { settle: true });
  await app.page.keyboard.type('Waves', { delay: 20 });
  await app.tap({ path: 'CreateButton' });
  await app.waitScene(2, 20000);
  await sleep(800);
  const clock = await place(app, 'PulseGen1Hz', [VIEWPORT.width * 0.5, VIEWPORT.height * 0.4]);
  await app.tap({ path: 'Dock/Edit' });
  await sleep(200);
  const [x, y, w, h] = clock.rect;
  await app.touch('touchStart', [[x + w / 2, y + h * 0.3]]);
  await sleep(900);  // held still: a long press
  await app.touch('touchEnd', []);
  await app.tap({ path: 'PartMenu/PartMenu.Probe' }, { settle: true });
  await app.find({ path: 'TimingRows/TimingRow.0', text: '0/Out' }, 'ui', 5000);
  await sleep(2500);  // a few flips of the clock
  await app.screenshot(path.join(artefacts, 'timing-panel.png'));
  const exportButton = await app.find({ path: 'TimingBox/TimingExport' }, 'ui', 5000);
  const [download] = await Promise.all([app.page.waitForEvent('download', { timeout: 5000 }),
    app.tap({ path: 'TimingBox/TimingExport' })]);
  expect(exportButton && download.suggestedFilename() === 'Waves.vcd', 'downloaded as ' + download.suggestedFilename());
  const vcd = fs.readFileSync(await download.path(), 'utf8');
  expect(vcd.startsWith('$version tronivex-sim $end') && vcd.includes('$var wire 1 ! 0_Out $end'),
    'the download is not the VCD: ' + vcd.slice(0, 200));
  expect((vcd.match(/\n#\d+/g) || []).length >= 3, 'the VCD holds too few changes: ' + vcd);
});

test('a hidden page keeps its edit even when the tab dies without pagehide', async (app) => {
  await menuReady(app);
  await app.tap({ path: 'NewProjectButton' });
  await app.tap({ path: 'CreateProjectName', kind: 'input' }, { settle: true });
  await app.page.keyboard.type('Backgrounded', { delay: 20 });
  await app.tap({ path: 'CreateButton' });
  await app.waitScene(2, 20000);
  await sleep(800);
  await place(app, 'ToggleButton', [VIEWPORT.width * 0.5, VIEWPORT.height * 0.5]);
  await sleep(2500);  // past the autosave delay: the switch is in the file
  // One more part, and at once the phone puts the tab in the background, well
  // within the autosave delay ...
  await app.tap({ path: 'Dock/Edit' });
  await app.tap({ path: 'AddButton' });
  await app.tap({ path: 'ComponentList/NOT', kind: 'button' }, { settle: true, scroll: true });
  await app.page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(300);
  await app.dataWritten();
  // ... and then discards it: the page ends without another word to the app (no
  // pagehide, no second visibilitychange), as a tab the phone kills in the background.
  await app.page.evaluate(() => {
    window.addEventListener('pagehide', (e) => e.stopImmediatePropagation(), true);
    document.addEventListener('visibilitychange', (e) => e.stopImmediatePropagation(), true);
  });
  await app.page.reload();
  await app.waitScene(2, 20000);
  await app.find({ path: 'ProjectName', text: 'Backgrounded' }, 'ui', 10000);
  await app.waitFor((d) => bodies(d, 'ToggleButton').length === 1 && bodies(d, 'NOT').length === 1, 10000,
    'the switch and the gate placed before the tab died');
});

test('two fingers pinch the workspace about the point between them', async (app) => {
  await menuReady(app);
  await app.tap({ path: 'NewProjectButton' });
  await app.tap({ path: 'CreateProjectName', kind: 'input' }, { settle: true });
  await app.page.keyboard.type('Pinch', { delay: 20 });
  await app.tap({ path: 'CreateButton' });
  await app.waitScene(2, 20000);
  await sleep(800);
  const gate = await place(app, 'ToggleButton', [VIEWPORT.width * 0.45, VIEWPORT.height * 0.5]);
  await sleep(300);
  const before = (await app.dump()).world.find((e) => e.path === gate.path && e.kind === 'body');
  const [gx, gy] = centre(before);
  // Fingers clear of the switch (a finger on it would drag it), as two separate
  // touch starts, moving apart.
  const mid = [gx + 160, gy + 90];
  const spread = (s) => [[mid[0] - s, mid[1]], [mid[0] + s, mid[1]]];
  await app.touch('touchStart', [spread(60)[0]]);
  await sleep(50);
  await app.touch('touchStart', spread(60));
  await sleep(50);
  for (let s = 60; s <= 90; s += 2) {
    await app.touch('touchMove', spread(s));
    await sleep(20);
  }
  await sleep(80);
  await app.touch('touchEnd', []);
  await sleep(400);
  const after = (await app.dump()).world.find((e) => e.path === gate.path && e.kind === 'body');
  const grow = after.rect[2] / before.rect[2];
  expect(grow > 1.1, 'the pinch zoomed by ' + grow.toFixed(2));
  // The world point under the middle of the fingers stays there.
  const [ax, ay] = centre(after);
  const wantX = mid[0] + (gx - mid[0]) * grow, wantY = mid[1] + (gy - mid[1]) * grow;
  expect(Math.abs(ax - wantX) < 12 && Math.abs(ay - wantY) < 12,
    'zoomed by ' + grow.toFixed(2) + ' the switch went from ' + [gx, gy].map(Math.round) + ' to ' + [ax, ay].map(Math.round) + ', expected near ' + [wantX, wantY].map(Math.round));
  await app.screenshot(path.join(artefacts, 'workspace-pinched.png'));
});

// Spreads two fingers about `mid` from `from` to `to` CSS px apart, in small steps.
async function pinch(app, mid, from, to) {
  const at = (d) => [[mid[0] - d / 2, mid[1]], [mid[0] + d / 2, mid[1]]];
  await app.touch('touchStart', [at(from)[0]]);
  await sleep(50);
  await app.touch('touchStart', at(from));
  await sleep(50);
  const steps = 15;
  for (let i = 1; i <= steps; i++) {
    await app.touch('touchMove', at(from + ((to - from) * i) / steps));
    await sleep(20);
  }
  await sleep(80);
  await app.touch('touchEnd', []);
  await sleep(400);
}

// The zoom factor of a 1.5x and a 2x spread (fingers 120 CSS px apart at first),
// each from the same starting view, at one pixel ratio.
async function pinchFactors(app) {
  await menuReady(app);
  await app.tap({ path: 'NewProjectButton' });
  await app.tap({ path: 'CreateProjectName', kind: 'input' }, { settle: true });
  await app.page.keyboard.type('Spread', { delay: 20 });
  await app.tap({ path: 'CreateButton' });
  await app.waitScene(2, 20000);
  await sleep(800);
  const sw = await place(app, 'ToggleButton', [VIEWPORT.width * 0.4, VIEWPORT.height * 0.5]);
  await sleep(300);
  const body = async () => (await app.dump()).world.find((e) => e.path === sw.path && e.kind === 'body');
  const factors = {};
  for (const spread of [1.5, 2]) {
    const before = await body();
    const [gx, gy] = centre(before);
    const mid = [gx + 200, gy + 60];  // clear of the switch, which a finger would drag
    await pinch(app, mid, 120, 120 * spread);
    const after = await body();
    const grow = after.rect[2] / before.rect[2];
    // The world point under the middle of the fingers stays there.
    const [ax, ay] = centre(after);
    const want = [mid[0] + (gx - mid[0]) * grow, mid[1] + (gy - mid[1]) * grow];
    expect(Math.abs(ax - want[0]) < 12 && Math.abs(ay - want[1]) < 12,
      'a ' + spread + 'x spread zoomed by ' + grow.toFixed(2) + ' and moved the switch to ' + [ax, ay].map(Math.round) +
      ', not ' + want.map(Math.round));
    factors[spread] = grow;
    await pinch(app, mid, 120 * spread, 120);  // back to the starting view
  }
  return factors;
}

test('the same pinch zooms the same at pixel ratios 1, 2 and 3', async (app, env) => {
  const measured = { 1: await pinchFactors(app) };
  for (const ratio of [2, 3]) {
    const other = await openApp(env.browser, env.base, ratio);
    try {
      measured[ratio] = await pinchFactors(other);
      expect(other.errors.length === 0, 'page errors at ratio ' + ratio + ': ' + other.errors.join(' | '));
    } finally {
      await other.context.close().catch(() => {});
    }
  }
  for (const spread of [1.5, 2]) {
    const f = [1, 2, 3].map((r) => measured[r][spread]);
    console.log('  pinch: a ' + spread + 'x spread zooms ' + f.map((x, i) => x.toFixed(3) + ' at ratio ' + (i + 1)).join(', '));
    expect(f[0] > 1.1, 'a ' + spread + 'x spread zoomed by only ' + f[0].toFixed(3));
    expect(Math.max(...f) / Math.min(...f) < 1.1, 'a ' + spread + 'x spread zooms differently by pixel ratio: ' + f.map((x) => x.toFixed(3)));
  }
});

test("the browser's back button closes a panel, and from the workspace saves and goes to the menu", async (app) => {
  await menuReady(app);
  const back = () => app.page.evaluate(() => history.back());
  const start = app.page.url();
  // A panel: back closes it and the page stays.
  await app.tap({ path: 'NewProjectButton' });
  await app.find({ path: 'CreateProjectName', kind: 'input' }, 'ui', 5000);
  await sleep(600);  // opened all the way
  await back();
  await app.waitFor((d) => !d.ui.some((e) => e.path.endsWith('CreateProjectName') && e.visible !== false), 5000,
    'the new-project panel to close');
  expect(app.page.url() === start, 'the page went to ' + app.page.url());
  expect((await app.dump()).scene === 1, 'back from the panel left the main menu');

  // The workspace: back saves what was placed and lands on the main menu.
  await app.tap({ path: 'NewProjectButton' });
  await app.tap({ path: 'CreateProjectName', kind: 'input' }, { settle: true });
  await app.page.keyboard.type('Went back', { delay: 20 });
  await app.tap({ path: 'CreateButton' });
  await app.waitScene(2, 20000);
  await sleep(800);
  await place(app, 'ToggleButton', [VIEWPORT.width * 0.5, VIEWPORT.height * 0.5]);
  await sleep(300);
  // The app taking its entry away and wanting it again at once (as when a panel
  // closes in the frame before a scene opens): the entry still ends on top.
  await app.page.evaluate(() => { window.tronivexHistory(false); window.tronivexHistory(true); });
  await sleep(300);
  expect(await app.page.evaluate(() => !!(history.state && history.state.tronivex)),
    'after the entry was taken away and wanted again at once, it is not on top');
  await back();
  await app.waitScene(1, 20000);
  expect(app.page.url() === start, 'the page went to ' + app.page.url());
  await app.dataWritten();
  await showTab(app, 'Recent');
  await app.tap({ path: 'RecentList/Content/ProjectEntry', text: 'Went back' }, { settle: true });
  await app.tap({ path: 'OpenPanel/OpenButton' }, { settle: true });
  await app.waitScene(2, 20000);
  await app.waitFor((d) => bodies(d, 'ToggleButton').length === 1, 10000, 'the switch saved on the way back');
  // And once more, after the history entry was used and put back.
  await back();
  await app.waitScene(1, 20000);
});

test('installed, it starts offline with a project and an example, and a new version replaces the old', async (app, env) => {
  const page = app.page;
  await menuReady(app);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const icons = await Promise.all(m.icons.map(async (i) => {
      const r = await fetch(new URL(i.src, link.href));
      const img = await createImageBitmap(await r.blob());
      return [i.sizes, img.width + 'x' + img.height, r.headers.get('content-type')];
    }));
    return { display: m.display, start: m.start_url, icons };
  });
  expect(manifest.display === 'standalone' && manifest.start === './', 'manifest: ' + JSON.stringify(manifest));
  expect(manifest.icons.some(([s]) => s === '512x512') && manifest.icons.every(([s, got, type]) => s === got && type === 'image/png'),
    'manifest icons: ' + JSON.stringify(manifest.icons));
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 20000 })
    .catch(() => { throw new Check('no service worker took the page'); });

  await app.tap({ path: 'NewProjectButton' });
  await app.tap({ path: 'CreateProjectName', kind: 'input' }, { settle: true });
  await app.page.keyboard.type('Offline', { delay: 20 });
  await app.tap({ path: 'CreateButton' });
  await app.waitScene(2, 20000);
  await sleep(800);
  await place(app, 'ToggleButton', [VIEWPORT.width * 0.5, VIEWPORT.height * 0.5]);
  await app.tap({ path: 'HomeButton' });
  await app.waitScene(1, 20000);
  await app.dataWritten();

  // No network: the page, the app and the examples come from the worker's cache.
  await app.context.setOffline(true);
  const fromWorker = [];
  page.on('response', (r) => { if (/\/(tronivex\.(js|wasm)|examples\/index)$/.test(r.url())) fromWorker.push([r.url(), r.fromServiceWorker()]); });
  const nav = await page.reload();
  expect(nav && nav.ok() && nav.fromServiceWorker(), 'the offline reload did not come from the service worker');
  await menuReady(app);
  await showTab(app, 'Recent');
  await app.tap({ path: 'RecentList/Content/ProjectEntry', text: 'Offline' }, { settle: true });
  await app.tap({ path: 'OpenPanel/OpenButton' }, { settle: true });
  await app.waitScene(2, 20000);
  await app.waitFor((d) => bodies(d, 'ToggleButton').length === 1, 10000, 'the switch of the project opened offline');
  await app.tap({ path: 'HomeButton' });
  await app.waitScene(1, 20000);
  await showTab(app, 'Examples');
  await app.tap({ path: 'ExamplesList/Content/ExampleEntry', text: 'Half adder' }, { settle: true });
  await app.waitScene(3, 20000);
  await app.waitFor((d) => d.world.some((e) => e.kind === 'body'), 10000, 'the example opened offline');
  expect(fromWorker.length >= 3 && fromWorker.every(([, w]) => w), 'not from the worker: ' + JSON.stringify(fromWorker));
  await app.context.setOffline(false);

  // A new build: the worker updates beside the running page, then only its cache is left.
  const sw = fs.readFileSync(path.join(dist, 'sw.js'), 'utf8');
  const old = /const VERSION = '([^']+)'/.exec(sw)[1];
  env.server.overrides.set('/sw.js', sw.replace(old, old + '-next'));
  try {
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    const want = JSON.stringify(['tronivex-' + old + '-next']);
    let keys = null;
    for (const end = Date.now() + 20000; Date.now() < end && JSON.stringify(keys) !== want; await sleep(200))
      keys = await page.evaluate(() => caches.keys());
    expect(JSON.stringify(keys) === want, 'after an update the caches are ' + JSON.stringify(keys) + ', not ' + want);
    await page.reload();
    await menuReady(app);
  } finally {
    env.server.overrides.delete('/sw.js');
  }
});

// scripts/web-serve on a free port, until `fn` is done.
async function withWebServe(fn) {
  const port = await new Promise((resolve) => {
    const probe = http.createServer().listen(0, '127.0.0.1', () => {
      const p = probe.address().port;
      probe.close(() => resolve(p));
    });
  });
  const child = spawn(path.join(__dirname, '../../scripts/web-serve'), [String(port), dist], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const base = 'http://127.0.0.1:' + port + '/';
    for (let i = 0; ; i++) {
      const up = await new Promise((resolve) => http.get(base, (r) => { r.resume(); resolve(true); }).on('error', () => resolve(false)));
      if (up) break;
      if (i > 100) throw new Check('scripts/web-serve did not start');
      await sleep(50);
    }
    return await fn(base);
  } finally {
    child.kill();
  }
}

test('a first visit through web-serve moves under 1 MB, compressed, with a progress bar', async (app, env) => {
  await withWebServe(async (base) => {
    const context = await env.browser.newContext({ viewport: VIEWPORT, hasTouch: true, isMobile: true });
    try {
      // Every request of the page and of its service worker, with what crossed the wire.
      const done = [];
      context.on('requestfinished', (r) => done.push(r.sizes().then((z) => ({ r, bytes: z.responseHeadersSize + z.responseBodySize }))));
      const page = await context.newPage();
      // How wide the bar was each time it changed.
      await page.addInitScript(() => {
        window.barWidths = [];
        new MutationObserver(() => {
          const bar = document.getElementById('bar');
          if (bar) window.barWidths.push(bar.style.width);
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['style'] });
      });
      await page.goto(base);
      const visit = new App(page, await context.newCDPSession(page));
      await menuReady(visit);
      await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 20000 });
      await sleep(500);
      const all = await Promise.all(done);
      const total = all.reduce((n, x) => n + x.bytes, 0);
      // The worker's own copy is only asked for again (304): the page had it.
      const wasm = [];
      for (const x of all)
        if (x.r.url().endsWith('/tronivex.wasm') && x.bytes > 100000) wasm.push(x);
      const encodings = await Promise.all(wasm.map(async (x) => (await x.r.response()).headers()['content-encoding'] || 'none'));
      console.log('  first visit: ' + all.length + ' requests, ' + total + ' bytes over the wire (wasm sent as ' + encodings.join(', ') + ')');
      expect(encodings.length > 0 && encodings.every((e) => e === 'br' || e === 'gzip'), 'the wasm came as ' + encodings);
      const wasmType = (await wasm[0].r.response()).headers()['content-type'];
      expect(wasmType === 'application/wasm', 'the wasm came as ' + wasmType);
      expect(wasm.length === 1, 'the wasm crossed the wire ' + wasm.length + ' times');
      expect(total < 1000000, 'a first visit moved ' + total + ' bytes');
      const widths = (await page.evaluate(() => window.barWidths)).map((w) => parseFloat(w));
      expect(widths.some((w) => w > 0 && w < 95) && widths.includes(95), 'the progress bar went ' + widths.join(' '));
      expect(!(await page.isVisible('#status')), 'the loading screen still shows over the app');
    } finally {
      await context.close().catch(() => {});
    }
  });
});

test('turning the phone keeps the circuit its size on screen and fills the window', async (app) => {
  await app.page.setViewportSize({ width: 390, height: 844 });
  await menuReady(app);
  await app.tap({ path: 'NewProjectButton' });
  await app.tap({ path: 'CreateProjectName', kind: 'input' }, { settle: true });
  await app.page.keyboard.type('Turned', { delay: 20 });
  await app.tap({ path: 'CreateButton' });
  await app.waitScene(2, 20000);
  await sleep(800);
  const sw = await place(app, 'ToggleButton', [195, 420]);
  await sleep(300);
  const width = async () => (await app.dump()).world.find((e) => e.path === sw.path && e.kind === 'body').rect[2];
  const before = await width();
  for (const [w, h] of [[844, 390], [390, 844]]) {
    await app.page.setViewportSize({ width: w, height: h });
    await app.waitFor((d) => d.window[0] === w && d.window[1] === h, 5000, 'the app at ' + w + 'x' + h);
    await sleep(300);
    const now = await width();
    expect(Math.abs(now / before - 1) < 0.03, 'at ' + w + 'x' + h + ' the switch is ' + now.toFixed(1) + ' px wide, not ' + before.toFixed(1));
    const page = await app.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { css: [c.clientWidth, c.clientHeight], inner: [innerWidth, innerHeight] };
    });
    expect(page.css[0] === page.inner[0] && page.css[1] === page.inner[1], 'the canvas is ' + page.css + ' in a window of ' + page.inner);
    await app.screenshot(path.join(artefacts, 'turned-' + w + 'x' + h + '.png'));
  }
});

// The density floors and the layout: every text shown at least 16 CSS px, every
// button and field at least 44 x 44, no two targets of the top layer overlapping
// and nothing off screen, in the menu (each tab), each of its dialogs and the
// workspace. A list clips what it scrolls, so its entries count only where they show.
test('text and targets stay above the floors on phones and tablets, apart and on screen', async (app, env) => {
  const sizes = [[390, 844, 3], [844, 390, 3], [1024, 768, 2]];
  const problems = [];
  const clipOf = (e, lists) => lists.reduce(([x, y, w, h], l) => {
    if (!e.path.startsWith(l.path + '/')) return [x, y, w, h];
    const [lx, ly, lw, lh] = l.rect;
    const x0 = Math.max(x, lx), y0 = Math.max(y, ly);
    return [x0, y0, Math.max(0, Math.min(x + w, lx + lw) - x0), Math.max(0, Math.min(y + h, ly + lh) - y0)];
  }, e.rect);
  // `layer`: the path part of what lies on top (a dialog); targets elsewhere are behind it.
  // `layout` false: the floors only.
  const check = async (other, where, layer = null, layout = true) => {
    const d = await other.dump();
    const [ww, wh] = d.window;
    const lists = d.ui.filter((e) => e.kind === 'list' && e.visible !== false);
    const targets = [];
    for (const e of d.ui) {
      if (e.visible === false) continue;
      const [x, y, w, h] = clipOf(e, lists);
      if (w < 1 || h < 1) continue;  // scrolled or folded away
      if (e.text && e.textSize !== undefined && e.textSize < 16 - 0.05) problems.push(where + ': text ' + e.path + ' at ' + e.textSize + ' px');
      const target = e.kind === 'button' || e.kind === 'input';
      if (target && (e.rect[2] < 44 - 0.05 || e.rect[3] < 44 - 0.05)) problems.push(where + ': target ' + e.path + ' is ' + e.rect[2] + 'x' + e.rect[3]);
      if (layout && (target || (e.text && e.text !== '')) && (x < -0.5 || y < -0.5 || x + w > ww + 0.5 || y + h > wh + 0.5))
        problems.push(where + ': ' + e.path + ' off screen at ' + [x, y, w, h].join(','));
      if (layout && target && (!layer || e.path.includes(layer))) targets.push({ path: e.path, r: [x, y, w, h] });
    }
    // The page's own buttons over the menu (import, export) lie above every layer.
    if (layout)
      for (const b of await other.page.evaluate(() => [...document.querySelectorAll('#files button')]
        .filter((b) => b.offsetParent !== null).map((b) => { const r = b.getBoundingClientRect(); return [b.textContent, r.x, r.y, r.width, r.height]; }))) {
        targets.push({ path: 'page button ' + b[0], r: b.slice(1) });
        if (b[4] < 44 - 0.05) problems.push(where + ': page button ' + b[0] + ' is ' + b[3] + 'x' + b[4]);
      }
    for (let i = 0; i < targets.length; i++)
      for (let j = i + 1; j < targets.length; j++) {
        const [a, b] = [targets[i].r, targets[j].r];
        if (a[0] + 0.5 < b[0] + b[2] && b[0] + 0.5 < a[0] + a[2] && a[1] + 0.5 < b[1] + b[3] && b[1] + 0.5 < a[1] + a[3])
          problems.push(where + ': ' + targets[i].path + ' overlaps ' + targets[j].path);
      }
    return d;
  };
  for (const [w, h, ratio] of sizes) {
    const other = await openApp(env.browser, env.base, ratio);
    const where = w + 'x' + h + '@' + ratio;
    const shot = (what) => other.screenshot(path.join(artefacts, 'floors-' + what + '-' + where + '.png'));
    try {
      await other.page.setViewportSize({ width: w, height: h });
      await menuReady(other);
      await other.waitFor((d) => d.window[0] === w && d.window[1] === h, 5000, 'the app at ' + w + 'x' + h);
      await sleep(300);
      for (const tab of ['Recent', 'AllProjects', 'Examples']) {
        await showTab(other, tab);
        await check(other, where + ' menu ' + tab);
        await shot('menu-' + tab);
      }
      // A portrait phone shows one column, with the tabs along the bottom, under the thumb.
      const menu = await other.dump();
      const columns = menu.ui.filter((e) => /Column\/Title$/.test(e.path) && e.visible !== false);
      if (h > w) {
        expect(columns.length === 1, where + ': ' + columns.length + ' columns show');
        const tab = menu.ui.find((e) => e.path.endsWith('ColumnTabs/RecentTab'));
        expect(tab && tab.rect[1] > h / 2, where + ': the tabs are not at the bottom');
      } else {
        expect(columns.length >= 2, where + ': only ' + columns.length + ' column shows');
      }

      await showTab(other, 'Recent');
      await other.tap({ path: 'RecentlyDeletedButton' });
      await other.settled({ path: 'BinPanel/BinCloseButton' });
      await check(other, where + ' bin', 'BinPanel');
      await shot('bin');
      await other.tap({ path: 'BinPanel/BinCloseButton' });
      await other.waitFor((d) => !d.ui.some((e) => e.path.includes('BinPanel/')), 5000, 'the bin panel to close');
      await shot('bin-closed');

      await showTab(other, 'AllProjects');
      await other.tap({ path: 'NewProjectButton' });
      await other.tap({ path: 'CreateProjectName', kind: 'input' }, { settle: true });
      const field = (await check(other, where + ' create', 'CreatePanel')).ui.find((e) => e.path.endsWith('CreateProjectName'));
      if (h > w) expect(field.rect[1] + field.rect[3] <= h / 2, where + ': the name field is under the keyboard\'s half');
      await shot('create');
      // An on-screen keyboard that takes half the height: the name field still shows.
      await other.page.setViewportSize({ width: w, height: Math.round(h / 2) });
      await other.waitFor((d) => d.window[1] === Math.round(h / 2), 5000, 'the app at half height');
      await sleep(300);
      const short = await other.settled({ path: 'CreateProjectName', kind: 'input' });
      expect(short.rect[1] >= 0 && short.rect[1] + short.rect[3] <= h / 2, where + ': with the keyboard up the name field is at ' + short.rect);
      const [fx, fy, fw, fh] = short.rect;
      for (const e of (await other.dump()).ui.filter((e) => e.path.includes('CreatePanel/') && e.kind === 'button')) {
        const [x, y, bw, bh] = e.rect;
        expect(!(x < fx + fw && fx < x + bw && y < fy + fh && fy < y + bh), where + ': with the keyboard up ' + e.path + ' covers the name field');
      }
      await shot('create-keyboard');
      await other.page.setViewportSize({ width: w, height: h });
      await other.waitFor((d) => d.window[1] === h, 5000, 'the app at full height');
      await other.page.keyboard.type('Floors', { delay: 20 });
      await other.tap({ path: 'CreateButton' });
      await other.waitScene(2, 20000);
      await sleep(800);
      await check(other, where + ' workspace');
      await shot('workspace');
      await other.tap({ path: 'Dock/Edit' });
      await other.tap({ path: 'AddButton' });
      await other.settled({ path: 'ComponentList/ToggleButton', kind: 'button' });
      await check(other, where + ' parts list');
      await shot('parts');
      await other.tap({ path: 'ListPanelClose' });
      await other.waitFor((d) => !d.ui.some((e) => e.path.includes('ComponentListPanel/') && e.visible !== false), 5000, 'the parts list to close');

      // Back in the menu, the project's own dialog, then its deletion notice.
      await other.tap({ path: 'HomeButton' });
      await other.waitScene(1, 20000);
      await sleep(500);
      await showTab(other, 'AllProjects');
      await other.tap({ path: 'AllProjectsList/Content/ProjectEntry', text: 'Floors' }, { settle: true });
      await other.settled({ path: 'OpenPanel/DeleteButton' });
      await check(other, where + ' open', 'OpenPanel');
      await shot('open');
      await other.tap({ path: 'OpenPanel/DeleteButton' });
      await other.settled({ path: 'NoticeCard/NoticeAction' });
      await check(other, where + ' deleted', 'NoticeCard');
      await shot('deleted');
      expect(other.errors.length === 0, 'page errors at ' + where + ': ' + other.errors.join(' | '));
    } finally {
      await other.context.close().catch(() => {});
    }
  }
  expect(problems.length === 0, problems.length + ' problems:\n    ' + problems.join('\n    '));
});

test('the bundled examples list loads and one opens', async (app) => {
  await menuReady(app);
  await showTab(app, 'Examples');
  await app.tap({ path: 'ExamplesList/Content/ExampleEntry', text: 'Half adder' }, { settle: true });
  await app.waitScene(3, 20000);
  await app.find({ path: 'ProjectName', text: 'Half adder' }, 'ui', 5000);
  await app.waitFor((d) => d.world.some((e) => e.kind === 'body'), 10000, 'the example components');
  await app.screenshot(path.join(artefacts, 'example.png'));
});

test('a project file can be imported from a file picker and exported as a download', async (app) => {
  await menuReady(app);
  const page = app.page;
  const text = await page.evaluate(() => fetch('examples/half-adder.tronivexprj').then((r) => r.text()));
  const name = /<PROJECTNAME>\s*(.*?)\s*<\/PROJECTNAME>/.exec(text)[1];
  const pick = (body) => page.setInputFiles('#importFile', { name: 'picked.tronivexprj', mimeType: 'text/plain', buffer: Buffer.from(body) });
  const toast = async (pattern) => {
    await page.waitForFunction((p) => new RegExp(p).test(document.getElementById('toast').textContent), pattern.source, { timeout: 5000 })
      .catch(async () => { throw new Check('the page said ' + JSON.stringify(await page.textContent('#toast')) + ', not ' + pattern); });
  };
  expect(await page.isVisible('#importButton'), 'the main menu offers no import');

  await pick(text);
  await toast(/^Imported/);
  await app.find({ path: 'ProjectEntry', text: name }, 'ui', 10000);
  await app.dataWritten();
  await pick(text);
  await toast(/already/);
  await pick('no project in here');
  await toast(/not a project file/);

  await page.tap('#exportButton');
  const entry = page.locator('#exportList button', { hasText: name });
  await entry.waitFor({ timeout: 5000 });
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 5000 }), entry.tap()]);
  expect(download.suggestedFilename() === name + '.tronivexprj', 'downloaded as ' + download.suggestedFilename());
  const saved = fs.readFileSync(await download.path(), 'utf8');
  expect(saved.includes('<PROJECTNAME>') && saved.includes(name), 'the download is not the project file');
  expect((saved.match(/<COMPONENT\d+>/g) || []).length === (text.match(/<COMPONENT\d+>/g) || []).length,
    'the download lost components');

  // Not over the workspace: the controls belong to the main menu.
  await app.tap({ path: 'ProjectEntry', text: name }, { settle: true });
  await app.tap({ path: 'OpenPanel/OpenButton' }, { settle: true });
  await app.waitScene(2, 20000);
  expect(!(await page.isVisible('#importButton')), 'the import button shows over the workspace');
});

// ---- the run ------------------------------------------------------------------------
(async () => {
  const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const server = await serve(dist);
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const browser = await chromium.launch({ executablePath, args: flags, headless: true });
  let passed = 0, failed = 0;
  for (const t of tests) {
    if (only && !t.name.includes(only)) continue;
    const started = Date.now();
    let app;
    try {
      app = await openApp(browser, base, t.ratio);
      await t.fn(app, { browser, base, server });
      const errors = app.errors.filter((e) => !/favicon/.test(e));
      expect(errors.length === 0, 'page errors: ' + errors.join(' | '));
      passed++;
      console.log('PASS ' + t.name + ' (' + ((Date.now() - started) / 1000).toFixed(1) + ' s)');
    } catch (e) {
      failed++;
      console.log('FAIL ' + t.name + ': ' + (e instanceof Check ? e.message : e.stack));
      if (app) {
        const slug = t.name.replace(/[^a-z0-9]+/gi, '-').toLowerCase();
        await app.page.screenshot({ path: path.join(artefacts, 'failed-' + slug + '.png') }).catch(() => {});
      }
    } finally {
      if (app) await app.context.close().catch(() => {});
    }
  }
  await browser.close();
  server.close();
  console.log('web: ' + passed + ' passed, ' + failed + ' failed');
  process.exit(failed ? 1 : 0);
})().catch((e) => {
  console.log(e.stack);
  console.log('web: 0 passed, 1 failed');
  process.exit(1);
});
