// Plays the browser build in headless Chromium: first frame, buy two tokens with real mouse
// clicks, drag one onto the other, check the merge, reload the page and find the board restored.
//   node tests/web/play.mjs BUILD_DIR        (exit 0 on success; prints the figures it measured)
import { chromium } from 'playwright-core';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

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

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox'],
});
try {
  const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
  page.on('console', (m) => console.log('page: ' + m.text()));
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  const cmd = (c) => page.evaluate((line) => JSON.parse(
    Module.ccall('holdfast_driver', 'string', ['string'], [line])), JSON.stringify(c));
  const ready = async () => {
    const t0 = Date.now();
    await page.waitForFunction(() => window.holdfastStopped || window.Module && Module.calledRun && Module.ccall &&
      JSON.parse(Module.ccall('holdfast_driver', 'string', ['string'], ['{"cmd":"frames","n":0}'])).frame > 0,
      null, { timeout: 20000 });
    const stopped = await page.evaluate(() => window.holdfastStopped);
    if (stopped) throw new Error('the game stopped: ' + stopped);
    return Date.now() - t0;
  };
  // Screen pixels from the driver have their origin lower left; the page's are upper left.
  const toPage = async (x, y) => {
    const r = await page.evaluate(() => {
      const c = document.getElementById('canvas'); const b = c.getBoundingClientRect();
      return { left: b.left, top: b.top, w: b.width, h: b.height, pw: c.width, ph: c.height };
    });
    return { x: r.left + (x * r.w) / r.pw, y: r.top + r.h - (y * r.h) / r.ph };
  };
  const centre = async (p) => { const s = await cmd({ cmd: 'screen', path: p }); return toPage(s.x, s.y); };
  const tokens = async () => (await cmd({ cmd: 'find', tag: 'UIBall' })).paths || [];

  await page.goto(url);
  const first = await ready();
  check('first frame', true, `${first} ms after the page load`);
  await cmd({ cmd: 'frames', n: 6 });

  const before = (await tokens()).length;
  for (let i = 0; i < 2; ++i) {
    const b = await centre('HUD/Shop/BuyButton0');
    await page.mouse.click(b.x, b.y);
    await page.waitForTimeout(300);
  }
  const bought = await tokens();
  check('two taps on the buy button buy two tokens', bought.length === before + 2, `${before} -> ${bought.length}`);

  if (bought.length >= 2) {
    const a = await centre(bought[bought.length - 2]);
    const b = await centre(bought[bought.length - 1]);
    await page.mouse.move(a.x, a.y); await page.mouse.down();
    for (let k = 1; k <= 10; ++k) { await page.mouse.move(a.x + ((b.x - a.x) * k) / 10, a.y + ((b.y - a.y) * k) / 10); await page.waitForTimeout(30); }
    await page.mouse.up();
    await page.waitForTimeout(500);
  }
  const merged = (await tokens()).length;
  check('dragging one token onto the other merges them', merged === before + 1, `${merged} tokens`);
  await page.screenshot({ path: path.join(root, 'web-test.png') });

  // Frames the browser itself ran: a figure to report, not a pass mark (machines differ).
  const fps = async (what) => {
    const f0 = (await cmd({ cmd: 'frames', n: 0 })).frame;
    await page.waitForTimeout(3000);
    const f1 = (await cmd({ cmd: 'frames', n: 0 })).frame;
    console.log(`fps (${what}): ${((f1 - f0) / 3).toFixed(1)} at 540x960`);
  };
  await fps('level');

  await page.reload();
  await ready();
  await cmd({ cmd: 'frames', n: 6 });
  const restored = (await tokens()).length;
  check('a reload brings the board back', restored === merged, `${restored} tokens`);

  await cmd({ cmd: 'load', scene: 'LaneStress' });
  await page.waitForTimeout(2000);
  await fps('crowded lane');
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
