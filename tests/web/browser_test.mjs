// Plays the web build (build-web/) in the system's chromium, headless, the way a player does:
// the page loads without a console error, the title screen draws, a click on Start reaches the
// match, clearing a tile, buying a seed and sowing it work, and a changed setting survives a
// reload. Prints the load time and the frame times the browser reached.
//
//   node tests/web/browser_test.mjs [BUILD_WEB_DIR]      (CHROMIUM=… names another browser)
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = fileURLToPath(new URL('.', import.meta.url));
const root = resolve(process.argv[2] || join(here, '../../build-web'));
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';

// The logical view the game letterboxes into the canvas, and the places it has buttons and
// tiles, in view pixels (1920 × 1080, origin top left; the match's camera shows 100 pixels per
// world unit around the origin).
const VIEW = { w: 1920, h: 1080 };
const world = (x, y) => ({ x: (x + 9.6) * 100, y: (5.4 - y) * 100 });
const START = world(-6.3, 1.1);
const LANGUAGE = world(-6.3, -1.1);
const FIRST_TILE = world(-0.55, 0.975); // the wild tile at the field's centre
const FIRST_CARD = world(-4.9, -4.3); // the shop's first card: wheat with seed 1
const SETTINGS_FILE = '/home/web_user/.config/termfield/settings.json';
const DUMP_FILE = '/tmp/termfield-dump.json';

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// --- a static server on 127.0.0.1 with the types browsers insist on ---------------------
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream' };
const server = createServer((req, res) => {
  const path = normalize(join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname)));
  const file = path.endsWith(sep) ? join(path, 'index.html') : path;
  if (!file.startsWith(root + sep)) {
    res.writeHead(403).end();
    return;
  }
  try {
    const body = readFileSync(file);
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' }).end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const origin = `http://127.0.0.1:${server.address().port}`;

// --- the browser: a fresh profile, no traffic of its own ----------------------------------
const profile = mkdtempSync(join(tmpdir(), 'termfield-chromium-'));
const args = ['--window-size=1280,720', '--disable-background-networking', '--disable-component-update',
  '--disable-default-apps', '--disable-sync', '--no-first-run', '--no-default-browser-check',
  '--metrics-recording-only', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // chromium refuses root otherwise
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });

const problems = [];
async function openPage() {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  // A Chinese browser: a first start then speaks Chinese (the game takes the browser's
  // language until the player picks one), and the language button switches to English.
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['zh-CN', 'zh'] });
    Object.defineProperty(navigator, 'language', { get: () => 'zh-CN' });
  });
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
    if (/^frame (statistics|time)|^\s+frame time/.test(m.text())) page.statsLines.push(m.text());
  });
  page.on('pageerror', (e) => problems.push(`uncaught: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()}`));
  page.statsLines = [];
  return page;
}

// Loads the page and waits for the program's first frames; returns the milliseconds to the
// program's start (content downloaded and unpacked, IndexedDB read).
async function load(page, query) {
  const t0 = Date.now();
  await page.goto(`${origin}/${query}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
  const started = Date.now() - t0;
  await sleep(2500); // sprites are rasterised during the first frames
  return started;
}

// A view point to a page point through the letterbox of the canvas.
async function toPage(page, p) {
  const box = await page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  });
  const scale = Math.min(box.w / VIEW.w, box.h / VIEW.h);
  return { x: box.x + (box.w - VIEW.w * scale) / 2 + p.x * scale, y: box.y + (box.h - VIEW.h * scale) / 2 + p.y * scale };
}

// Colours of the page as shown, at view points: [r, g, b] each.
async function pixels(page, points) {
  const shot = await page.screenshot({ encoding: 'base64' });
  const at = [];
  for (const p of points) at.push(await toPage(page, p));
  return page.evaluate(async (png, at) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + png;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const scale = img.width / innerWidth;
    return at.map((p) => Array.from(g.getImageData(Math.round(p.x * scale), Math.round(p.y * scale), 1, 1).data).slice(0, 3));
  }, shot, at);
}

// Distinct colours over a grid of the whole view: a blank or one-colour canvas has one.
async function colourCount(page) {
  const grid = [];
  for (let y = 40; y < VIEW.h; y += 80) for (let x = 40; x < VIEW.w; x += 80) grid.push({ x, y });
  const seen = new Set((await pixels(page, grid)).map((c) => c.map((v) => v >> 4).join(',')));
  return seen.size;
}

// The button's face (its left and right thirds, clear of the label) is green.
const green = ([r, g, b]) => g > r + 30 && g > b + 30;
async function startButtonIsGreen(page) {
  const face = await pixels(page, [{ x: START.x - 120, y: START.y }, { x: START.x + 120, y: START.y }]);
  return face.every(green);
}

async function press(page, p, holdMs = 60) {
  const at = await toPage(page, p);
  await page.mouse.move(at.x, at.y, { steps: 4 });
  await sleep(150);
  await page.mouse.down();
  await sleep(holdMs);
  await page.mouse.up();
}

async function readFile(page, path) {
  return page.evaluate((path) => {
    try {
      return new TextDecoder().decode(Module.FS.readFile(path));
    } catch {
      return null;
    }
  }, path);
}

let report = {};
try {
  // 1. The title screen, and a setting that survives a reload.
  {
    const page = await openPage();
    report.loadMs = await load(page, '?seed=1');
    check(problems.length === 0, 'the page loads without a console error');
    check((await colourCount(page)) > 20, 'the title screen draws a picture, not a blank canvas');
    check(await startButtonIsGreen(page), 'the title shows its green Start button');
    // The language button's label, along its middle: Chinese now, English after the reload.
    const label = [];
    for (let dx = -150; dx <= 150; dx += 6) label.push({ x: LANGUAGE.x + dx, y: LANGUAGE.y });
    const before = await pixels(page, label);

    await press(page, LANGUAGE); // 中文 → English; stored at once
    await page.waitForFunction(() => Module.termfieldStored > 0, { timeout: 10000 }).catch(() => {});
    const saved = JSON.parse((await readFile(page, SETTINGS_FILE)) || '{}');
    check(saved.isEnglish === 1, 'choosing English stores isEnglish = 1');
    report.audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    check(report.audio === 'running', 'the sound runs after the first click');

    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 60000 });
    await sleep(2500);
    const kept = JSON.parse((await readFile(page, SETTINGS_FILE)) || '{}');
    check(kept.isEnglish === 1, 'after a reload the stored setting is still English');
    const after = await pixels(page, label);
    check(JSON.stringify(before) !== JSON.stringify(after), 'the reloaded title shows the other language');
    check(await startButtonIsGreen(page), 'the reloaded title shows its Start button');
    check((await page.$eval('#canvas', (c) => getComputedStyle(c).cursor)) === 'none',
      'the title hides the system pointer and draws its own');

    // F11 as a player presses it (the browser grants full screen in the key's own events).
    const fullscreen = () => page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id);
    const f11 = async () => {
      await page.keyboard.down('F11');
      await sleep(200);
      await page.keyboard.up('F11');
      await sleep(1000);
    };
    await f11();
    check((await fullscreen()) === 'canvas', 'F11 puts the game in full screen');
    await f11();
    check(!(await fullscreen()), 'F11 again leaves full screen');
    await page.close();
  }

  // 2. A match: Start, clear the centre tile, buy the wheat, sow it. The run stops after a
  //    fixed number of frames and leaves its state dump in the page's file system.
  {
    const page = await openPage();
    const frames = 1200;
    await load(page, `?seed=1&stats&frames=${frames}&dump`);
    const rate = await page.evaluate(() => new Promise((done) => {
      const times = [];
      const tick = (t) => {
        times.push(t);
        if (times.length < 121) requestAnimationFrame(tick);
        else done((times[times.length - 1] - times[0]) / (times.length - 1));
      };
      requestAnimationFrame(tick);
    }));
    report.frameIntervalMs = rate;
    await press(page, START);
    await sleep(2000);
    await press(page, FIRST_TILE, 1600); // hold to clear the wild ground
    await sleep(800);
    await press(page, FIRST_CARD);
    await sleep(500);
    await press(page, FIRST_TILE);
    await page.waitForFunction((f) => {
      try {
        return Module.FS.stat(f).size > 0;
      } catch {
        return false;
      }
    }, { timeout: 120000 }, DUMP_FILE);
    const dump = JSON.parse(await readFile(page, DUMP_FILE));
    const named = (n) => dump.objects.filter((o) => o.name === n && o.active);
    check(named('ShopCounter').length === 1, 'the click on Start reached the match');
    const plots = dump.objects.filter((o) => o.components && o.components.PlantGround &&
      Math.abs(o.position[0] + 0.55) < 0.01 && Math.abs(o.position[1] - 0.975) < 0.01);
    check(plots.length === 1, 'holding the button on the centre tile cleared it into a plot');
    const sown = plots.length === 1 && plots[0].components.PlantGround.plant;
    const seed = sown != null && dump.objects.find((o) => o.id === sown);
    check(Boolean(seed) && /wheat/.test(seed.name), `the bought wheat was sown on it (${seed ? seed.name : 'nothing'})`);
    const stats = page.statsLines.join(' ');
    const m = /median ([0-9.]+) ms, 99th percentile ([0-9.]+) ms/.exec(stats);
    check(Boolean(m), 'the run reported its frame times');
    if (m) report.frameWork = { medianMs: Number(m[1]), p99Ms: Number(m[2]) };
    check(problems.length === 0, 'no console error during the match');
    await page.close();
  }

  // 3. A touch screen: the page starts in touch mode, and a tap on Start reaches the match.
  {
    const page = await openPage();
    await page.emulate({ userAgent: await browser.userAgent(),
      viewport: { width: 960, height: 540, hasTouch: true, isMobile: true, isLandscape: true } });
    await load(page, '?seed=1');
    const args = await page.evaluate(() => Module.arguments);
    check(args.includes('--touch'), 'on a touch screen the game starts in touch mode');
    const at = await toPage(page, START);
    await page.touchscreen.tap(at.x, at.y);
    await sleep(2500);
    check(!(await startButtonIsGreen(page)) && (await colourCount(page)) > 20, 'a tap on Start leaves the title for the match');
    check(problems.length === 0, 'no console error with touches');
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}

const size = ['index.html', 'termfield.js', 'termfield.wasm', 'termfield.data']
  .reduce((sum, f) => sum + statSync(join(root, f)).size, 0);
check(size <= 20 * 1024 * 1024, `the download is ${(size / 1048576).toFixed(1)} MB (at most 20 MB)`);
for (const p of problems) console.log(`     console: ${p}`);
console.log(`termfield web: load ${report.loadMs} ms to the program's start; ` +
  `browser frames every ${report.frameIntervalMs ? report.frameIntervalMs.toFixed(1) : '?'} ms; ` +
  `frame work median ${report.frameWork ? report.frameWork.medianMs : '?'} ms, ` +
  `99th percentile ${report.frameWork ? report.frameWork.p99Ms : '?'} ms; sound ${report.audio}`);
if (failures) {
  console.log(`termfield web: ${failures} browser check${failures === 1 ? '' : 's'} failed`);
  process.exit(1);
}
console.log('termfield web: the browser test passed');
