// Plays the browser build in headless Chromium: first frame, buy tokens with real mouse clicks,
// merge them with the mouse and with several fingers, reload the page and find the board
// restored; then a browser that cannot keep it (no storage, full storage, a damaged save) and one
// without WebGL2. Prints the figures it measured.
//   node tests/web/play.mjs BUILD_DIR        (exit 0 on success)
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const started = Date.now();
const root = path.resolve(process.argv[2] || 'build-web');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const file = path.join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (!file.startsWith(root + path.sep) && file !== root) { res.writeHead(403).end(); return; }
  const name = fs.existsSync(file) && fs.statSync(file).isDirectory() ? path.join(file, 'index.html') : file;
  if (!fs.existsSync(name)) { res.writeHead(404).end(); return; }
  res.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
  fs.createReadStream(name).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/`;

let failed = false;
function check(what, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  if (!ok) failed = true;
}

const size = ['holdfast.wasm', 'holdfast.js', 'holdfast.data']
  .map((f) => zlib.gzipSync(fs.readFileSync(path.join(root, f))).length)
  .reduce((a, b) => a + b, 0);
console.log(`download: ${(size / 1e6).toFixed(2)} MB gzip-compressed`);

// One page of the game, with what it logged and small helpers over the driver.
async function openGame(context, verbose, touch = false) {
  const page = await context.newPage();
  const logs = [];
  page.on('console', (m) => { logs.push(m.text()); if (verbose) console.log('page: ' + m.text()); });
  page.on('pageerror', (e) => { logs.push('page error: ' + e.message); console.log('page error: ' + e.message); });
  const game = {
    page, logs,
    count: (re) => logs.filter((t) => re.test(t)).length,
    cmd: (c) => page.evaluate((line) => JSON.parse(
      Module.ccall('holdfast_driver', 'string', ['string'], [line])), JSON.stringify(c)),
    // Answers the milliseconds from the page's navigation to its first frame seen.
    async ready() {
      await page.waitForFunction(() => window.holdfastStopped || window.Module && Module.calledRun && Module.ccall &&
        JSON.parse(Module.ccall('holdfast_driver', 'string', ['string'], ['{"cmd":"frames","n":0}'])).frame > 0,
        null, { timeout: 20000, polling: 'raf' });
      const [stopped, at] = await page.evaluate(() => [window.holdfastStopped, performance.now()]);
      if (stopped) throw new Error('the game stopped: ' + stopped);
      await game.cmd({ cmd: 'frames', n: 6 });
      return Math.round(at);
    },
    // Screen pixels from the driver have their origin lower left; the page's are upper left.
    async centre(p) {
      const s = await game.cmd({ cmd: 'screen', path: p });
      const r = await page.evaluate(() => {
        const c = document.getElementById('canvas'); const b = c.getBoundingClientRect();
        return { left: b.left, top: b.top, w: b.width, h: b.height, pw: c.width, ph: c.height };
      });
      return { x: r.left + (s.x * r.w) / r.pw, y: r.top + r.h - (s.y * r.h) / r.ph };
    },
    tokens: async () => (await game.cmd({ cmd: 'find', tag: 'UIBall' })).paths || [],
    coins: async () => (await game.cmd({ cmd: 'get', path: 'GameManager/Coins', component: 'Resource', field: 'totalAmount' })).value,
    // Coins as kills would bring them: nothing saves on the spot.
    earn: (n) => game.cmd({ cmd: 'call', path: 'GameManager/Coins', component: 'Resource', op: 'IncreaseResource', arg: n }),
    stored: () => page.waitForFunction(() => !storage.busy, null, { timeout: 3000 }).catch(() => {}),
    // Waits, a few seconds at most, for the board to hold this many tokens: a busy machine may
    // take some frames over a purchase or a merge. The checks then say what came.
    until: (n) => page.waitForFunction((want) => (JSON.parse(Module.ccall('holdfast_driver', 'string', ['string'],
      ['{"cmd":"find","tag":"UIBall"}'])).paths || []).length === want, n, { timeout: 3000 }).catch(() => {}),
    async buy(n) {
      for (let i = 0; i < n; ++i) {
        const had = (await game.tokens()).length;
        const b = await game.centre('HUD/Shop/BuyButton0');
        if (touch) await page.touchscreen.tap(b.x, b.y); else await page.mouse.click(b.x, b.y);
        await game.until(had + 1);
      }
    },
    // Frames the browser itself ran: a figure to report, not a pass mark (machines differ).
    async fps(what) {
      const f0 = (await game.cmd({ cmd: 'frames', n: 0 })).frame;
      const t0 = Date.now();
      await page.waitForTimeout(3000);
      const f1 = (await game.cmd({ cmd: 'frames', n: 0 })).frame;
      console.log(`fps (${what}): ${((f1 - f0) * 1000 / (Date.now() - t0)).toFixed(1)} at 540x960`);
    },
  };
  return game;
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
});
const viewport = { width: 540, height: 960 };
try {
  // --- A player's session, in a browser that keeps its storage between page loads.
  {
    const context = await browser.newContext({ viewport, hasTouch: true });
    const game = await openGame(context, true);
    const { page } = game;
    await page.goto(url);
    const first = await game.ready();
    check('first frame', true, `${first} ms after the page began loading`);

    await game.buy(2);
    const bought = await game.tokens();
    check('two taps on the buy button buy two tokens', bought.length === 2, `${bought.length} tokens`);
    if (bought.length >= 2) {
      const a = await game.centre(bought[0]);
      const b = await game.centre(bought[1]);
      await page.mouse.move(a.x, a.y); await page.mouse.down();
      for (let k = 1; k <= 10; ++k) { await page.mouse.move(a.x + ((b.x - a.x) * k) / 10, a.y + ((b.y - a.y) * k) / 10); await page.waitForTimeout(30); }
      await page.mouse.up();
      await game.until(1);
    }
    check('dragging one token onto the other merges them', (await game.tokens()).length === 1);

    // Several fingers: the first drags a new token onto the other new one while a second finger
    // rests on the merged token; the first finger's drop merges, and the rested-on token stays.
    const merged = (await game.tokens())[0];
    await game.buy(2);
    const fresh = (await game.tokens()).filter((p) => p !== merged);
    if (fresh.length === 2) {
      const cdp = await context.newCDPSession(page);
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      const a = await game.centre(fresh[0]);
      const b = await game.centre(fresh[1]);
      const other = await game.centre(merged);
      const at = (k) => ({ x: a.x + ((b.x - a.x) * k) / 10, y: a.y + ((b.y - a.y) * k) / 10, id: 1 });
      const second = { x: other.x, y: other.y, id: 2 };
      await touch('touchStart', [at(0)]);
      for (let k = 1; k <= 10; ++k) {
        if (k === 2) await touch('touchStart', [at(1), second]);
        await touch('touchMove', k < 2 ? [at(k)] : [at(k), second]);
        await page.waitForTimeout(40);
      }
      await touch('touchEnd', [second]);  // the first finger lifts, the second still down
      await page.waitForTimeout(100);
      await touch('touchEnd', []);
      await game.until(2);
    }
    const afterTouch = await game.tokens();
    check('a second finger does not break the first finger\'s drag',
      afterTouch.length === 2 && afterTouch.includes(merged), `${afterTouch.length} tokens`);
    await page.screenshot({ path: path.join(root, 'web-test.png') });
    await game.fps('level');
    check('each save is copied to the browser one copy at a time', game.count(/syncfs operations in flight/) === 0);

    // Coins earned, then the tab hides (a phone's browser may close it from there on): they are
    // saved, as the desktop saves them when its window closes.
    await game.earn(50);
    const earned = await game.coins();
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      delete document.visibilityState;
    });
    await game.stored();

    // Storage full: every copy to IndexedDB fails from here on. The game plays on, says so once,
    // and a reload finds the board as it was last stored.
    const stored = (await game.tokens()).length;
    await page.evaluate(() => {
      IDBObjectStore.prototype.put = function () { throw new DOMException('the disk is full', 'QuotaExceededError'); };
    });
    await game.buy(1);
    for (let t = 0; t < 30 && !game.count(/could not be stored/); ++t) await page.waitForTimeout(100);
    const f0 = (await game.cmd({ cmd: 'frames', n: 0 })).frame;
    await page.waitForTimeout(300);
    const f1 = (await game.cmd({ cmd: 'frames', n: 0 })).frame;
    check('with the storage full the game plays on',
      (await game.tokens()).length === stored + 1 && f1 > f0, `${(await game.tokens()).length} tokens`);
    check('with the storage full the game says so once', game.count(/could not be stored/) === 1,
      `${game.count(/could not be stored/)} lines`);

    await page.reload();
    await game.ready();
    const restored = (await game.tokens()).length;
    check('a reload brings back the board as last stored', restored === stored, `${restored} tokens`);
    check('coins earned before the tab hid are kept', await game.coins() === earned, `${await game.coins()} coins, ${earned} earned`);

    // A damaged stored board: the game starts with an empty one and says so in one line.
    await page.evaluate(() => new Promise((done) => {
      FS.writeFile('/save/grid.tovik', new Uint8Array([0, 1, 2, 3, 0xff, 0xfe, 7]));
      FS.syncfs(false, done);
    }));
    const errorsBefore = game.count(/grid\.tovik/);
    await page.reload();
    await game.ready();
    const damagedLines = game.count(/grid\.tovik/) - errorsBefore;
    check('a damaged stored board starts empty with one log line',
      (await game.tokens()).length === 0 && damagedLines === 1, `${damagedLines} lines`);
    await game.buy(1);
    check('after a damaged board the game plays on', (await game.tokens()).length === 1);

    // Quit in the pause panel: the game saves and the page says it has ended.
    await game.earn(7);
    const atQuit = await game.coins();
    await page.keyboard.press('Escape');
    await game.cmd({ cmd: 'frames', n: 2 });
    const quit = await game.centre('HUD/PausePanel/QuitButton');
    await page.mouse.click(quit.x, quit.y);
    const ended = await page.waitForFunction(() => window.holdfastStopped === 'quit', null, { timeout: 3000 })
      .then(() => true, () => false);
    await game.stored();
    const said = await page.evaluate(() => getComputedStyle(document.getElementById('cover')).display !== 'none' &&
      document.getElementById('message').textContent);
    await page.reload();
    await game.ready();
    check('Quit saves, and the page says the game has ended', ended && /ended/.test(said) && await game.coins() === atQuit,
      `"${said}", ${await game.coins()} coins after a reload, ${atQuit} at the quit`);

    // Busy scenes, for their frame rates: a whole wave of the first level, then the crowded lane.
    await game.cmd({ cmd: 'call', path: 'LevelManager', component: 'LevelManager', op: 'StartLevel' });
    await page.waitForTimeout(2000);
    await game.fps('Level01 wave');
    await game.cmd({ cmd: 'load', scene: 'LaneStress' });
    await page.waitForTimeout(2000);
    await game.fps('crowded lane');
    await context.close();
  }

  // --- No storage at all (a private window, storage turned off): the game plays from a fresh
  // start and says once that progress will not be kept. Each on a screen of its own: a phone,
  // with three pixels to the point and taps of a finger, and a landscape desktop.
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  const desktop = { viewport: { width: 1280, height: 720 } };
  const noStorage = [
    ['no IndexedDB', phone, () => Object.defineProperty(window, 'indexedDB', { get: () => undefined })],
    ['IndexedDB refuses to open', desktop, () => {
      IDBFactory.prototype.open = function () { throw new DOMException('private window', 'InvalidStateError'); };
    }],
  ];
  for (const [what, screen, init] of noStorage) {
    const context = await browser.newContext(screen);
    await context.addInitScript(init);
    const game = await openGame(context, false, screen.hasTouch);
    await game.page.goto(url);
    let played = false;
    try { await game.ready(); await game.buy(1); played = (await game.tokens()).length === 1; } catch (e) { console.log(String(e)); }
    const said = game.count(/progress will not be kept/);
    const shown = await game.page.evaluate(() => document.getElementById('notice').textContent);
    check(`${what}: the game plays and says once that progress will not be kept`,
      played && said === 1 && /will not be kept/.test(shown), `${said} lines, notice "${shown}"`);
    const c = await game.page.evaluate(() => {
      const b = Module.canvas.getBoundingClientRect();
      return { left: b.left, top: b.top, w: b.width, h: b.height, ratio: Module.canvas.width / b.width };
    });
    const { width: vw, height: vh } = screen.viewport;
    const near = (a, b) => Math.abs(a - b) < 1;
    if (screen === phone)
      check('a phone\'s screen is filled, at two pixels to the point of its three',
        near(c.w, vw) && near(c.h, vh) && Math.abs(c.ratio - 2) < 0.01, JSON.stringify(c));
    else
      check('a desktop shows a centred 9:16 portrait', near(c.h, vh) && near(c.w, (vh * 9) / 16) &&
        near(c.left, (vw - c.w) / 2) && near(c.top, 0), JSON.stringify(c));
    await context.close();
  }

  // --- No WebGL2: the page says so instead of hanging on the loading bar.
  const noWebgl = [
    ['the browser has none', () => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : get.call(this, kind, ...rest); };
    }],
    ['the game\'s canvas gets none', () => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' && this.id === 'canvas' ? null : get.call(this, kind, ...rest);
      };
    }],
  ];
  for (const [what, init] of noWebgl) {
    const context = await browser.newContext({ viewport });
    await context.addInitScript(init);
    const game = await openGame(context, false);
    await game.page.goto(url);
    let message = '';
    try {
      await game.page.waitForFunction(() => /WebGL2/.test(document.getElementById('message').textContent) &&
        getComputedStyle(document.getElementById('cover')).display !== 'none', null, { timeout: 15000 });
    } catch (e) { /* the check below says what the page showed */ }
    message = await game.page.evaluate(() => document.getElementById('message').textContent);
    check(`no WebGL2 (${what}): the page says so`, /WebGL2/.test(message), `"${message}"`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`browser test: ${((Date.now() - started) / 1000).toFixed(1)} s`);
process.exit(failed ? 1 : 0);
