// Drives the browser build with touches: finds things through the app's rectangle
// dump (tronivex_ui_dump, CSS pixels of the full-window canvas) and touches them
// through the DevTools protocol, as a phone's touch screen would.
'use strict';
const { decodePng, meanColour } = require('./png.cjs');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Check extends Error {}
function expect(condition, message) {
  if (!condition) throw new Check(message);
}

function centre(e) {
  const [x, y, w, h] = e.rect;
  return [x + w / 2, y + h / 2];
}

function matches(e, q) {
  if (q.path !== undefined && !(e.path === q.path || e.path.endsWith('/' + q.path))) return false;
  if (q.name !== undefined && e.name !== q.name) return false;
  if (q.text !== undefined && e.text !== q.text) return false;
  if (q.kind !== undefined && e.kind !== q.kind) return false;
  if (q.sprite !== undefined && e.sprite !== q.sprite) return false;
  return true;
}

class App {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
  }

  async dump() {
    const text = await this.page.evaluate(() =>
      window.Module && Module.calledRun ? Module.ccall('tronivex_ui_dump', 'string', [], []) : '');
    return text ? JSON.parse(text) : null;
  }

  async waitFor(predicate, timeout = 10000, what = 'condition') {
    const end = Date.now() + timeout;
    for (;;) {
      const d = await this.dump();
      const found = d && (await predicate(d));
      if (found) return found;
      if (Date.now() > end) throw new Check('timed out waiting for ' + what);
      await sleep(80);
    }
  }

  waitScene(index, timeout = 15000) {
    return this.waitFor((d) => (d.scene === index ? d : null), timeout, 'scene ' + index);
  }

  // The first entry matching `query` that shows (or any, with `hidden` true).
  find(query, section = 'ui', timeout = 10000, hidden = false) {
    return this.waitFor((d) => d[section].find((e) => matches(e, query) && (hidden || e.visible !== false)),
      timeout, section + ' ' + JSON.stringify(query));
  }

  // The entry once its rectangle has stood still for `quiet` ms (a panel opening).
  async settled(query, section = 'ui', quiet = 300, timeout = 10000, hidden = false) {
    const end = Date.now() + timeout;
    let e = await this.find(query, section, timeout, hidden);
    let since = Date.now();
    while (Date.now() < end) {
      await sleep(50);
      const now = await this.find(query, section, Math.max(100, end - Date.now()), hidden);
      if (JSON.stringify(now.rect) !== JSON.stringify(e.rect)) {
        e = now;
        since = Date.now();
      } else if (Date.now() - since >= quiet) {
        return now;
      }
    }
    throw new Check(JSON.stringify(query) + ' kept moving');
  }

  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map(([x, y], i) => ({ x, y, id: i, radiusX: 1, radiusY: 1, force: 1 })),
    });
  }

  async tapAt(x, y) {
    await this.touch('touchStart', [[x, y]]);
    await sleep(60);  // the finger lands on its own frame
    await this.touch('touchEnd', []);
    await sleep(150);
  }

  async tap(query, opts = {}) {
    let e;
    if (opts.scroll) e = await this.scrollIntoView(await this.settled(query, 'ui', 300, 10000, true), query);
    else e = opts.settle ? await this.settled(query) : await this.find(query);
    await this.tapAt(...centre(e));
    return e;
  }

  async drag(x0, y0, x1, y1, steps = 6) {
    await this.touch('touchStart', [[x0, y0]]);
    await sleep(80);
    for (let i = 1; i <= steps; i++) {
      await this.touch('touchMove', [[x0 + ((x1 - x0) * i) / steps, y0 + ((y1 - y0) * i) / steps]]);
      await sleep(20);
    }
    await sleep(80);
    await this.touch('touchEnd', []);
    await sleep(150);
  }

  // Drags the scroll list around `entry` until all of the entry shows.
  async scrollIntoView(entry, query) {
    for (let i = 0; i < 20; i++) {
      const d = await this.dump();
      const e = d.ui.find((x) => matches(x, query)) || entry;
      const list = d.ui.filter((l) => l.kind === 'list' && e.path.startsWith(l.path + '/')).pop();
      if (!list) return e;
      const [, top, , height] = e.rect;
      const [lx, ltop, lw, lh] = list.rect;
      const over = top < ltop - 1 ? top - ltop : top + height > ltop + lh + 1 ? top + height - (ltop + lh) : 0;
      if (over === 0 && e.visible !== false) return this.settled(query);
      const step = Math.sign(over) * Math.min(Math.abs(over) + 10, lh * 0.8);
      const x = lx + lw / 2, y = ltop + lh / 2;
      await this.drag(x, y + step / 2, x, y - step / 2);
      await sleep(300);
    }
    throw new Check('could not scroll ' + entry.path + ' into view');
  }

  async screenshot(path) {
    const png = await this.page.screenshot(path ? { path } : {});
    return decodePng(png);
  }

  // Mean colour of a dump rectangle (CSS pixels) in a screenshot (device pixels).
  async colourOf(rect, path) {
    const img = await this.screenshot(path);
    const scale = img.width / (await this.page.evaluate(() => window.innerWidth));
    return meanColour(img, rect.map((v) => v * scale));
  }

  // Waits until every change of the data directory has been written to IndexedDB.
  async dataWritten(timeout = 10000) {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
      const idle = await this.page.evaluate(() => !!Module.tronivexSync && Module.tronivexSync.idle());
      if (idle) return;
      await sleep(50);
    }
    throw new Check('the data directory was not written back');
  }
}

module.exports = { App, Check, expect, centre, sleep };
