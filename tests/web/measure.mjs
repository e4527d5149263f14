// Figures of the browser build, for the record (not a test: the machine's load moves them):
// how soon the page shows its first frame, and the frame times of a game scene at a phone's
// size (pixel ratio 2) in headless chromium on SwiftShader once the adaptive resolution has
// settled. On two cores: taskset -c 0,1 node tests/web/measure.mjs
//   node tests/web/measure.mjs [FRAMES] [WIDTHxHEIGHT] [SETTLE_SECONDS] [off|light|busy]   (after cmake --build --preset web)
// The last sets the city's traffic for the game scene (without it: the browser's own default).
import { spawn, execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = process.env.CITYPATROL_WEB_BUILD || path.join(root, 'build/web');
const frames = Number(process.argv[2] || 600);
const [width, height] = (process.argv[3] || '844x390').split('x').map(Number);
const settleSeconds = Number(process.argv[4] || 30);
const traffic = process.argv[5];

const server = spawn('python3', [path.join(root, 'scripts/serve_web.py'), '--port', '0', buildDir],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve) => server.stdout.on('data', (data) => {
  const found = /http:\/\/[\d.:]+\//.exec(String(data));
  if (found) resolve(found[0]);
}));
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const chromium = process.env.CITYPATROL_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
try {
  const viewport = { width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: width > height };

  // the first frame, from the start of the page's navigation
  for (let run = 0; run < 3; ++run) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(viewport);
    await page.goto(address, { waitUntil: 'load' });
    const loaded = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
    const shown = await page.evaluate(() => new Promise((resolve) => {
      const look = () => {
        const ready = typeof Module !== 'undefined' && Module.calledRun &&
                      JSON.parse(Module.ccall('citypatrol_state', 'string', [], [])).frame >= 1;
        if (ready) resolve(performance.now()); else requestAnimationFrame(look);
      };
      look();
    }));
    console.log(`first frame ${shown.toFixed(0)} ms after navigation start (page loaded at ${loaded.toFixed(0)} ms)`);
    await context.close();
  }

  // frame times in a game scene once the adaptive resolution has settled: the intervals
  // between the page's animation frames, as the player sees them
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: await browser.userAgent() });
  await page.goto(`${address}?scene=Gameplay1`, { waitUntil: 'load' });
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true, { timeout: 120000 });
  await page.evaluate(() => Module.ccall('citypatrol_run', 'number', ['string'], ['ad-close']));
  if (traffic) await page.evaluate((t) => Module.ccall('citypatrol_run', 'number', ['string'], [`traffic ${t}`]), traffic);
  await new Promise((resolve) => setTimeout(resolve, settleSeconds * 1000));
  const figures = await page.evaluate((count) => new Promise((resolve) => {
    const intervals = [];
    let last = 0;
    const frame = (now) => {
      if (last) intervals.push(now - last);
      last = now;
      if (intervals.length < count) requestAnimationFrame(frame);
      else resolve(intervals);
    };
    requestAnimationFrame(frame);
  }), frames);
  figures.sort((a, b) => a - b);
  const at = (fraction) => figures[Math.min(figures.length - 1, Math.round(fraction * (figures.length - 1)))];
  const state = await page.evaluate(() => JSON.parse(Module.ccall('citypatrol_state', 'string', [], [])));
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  console.log(`settled after ${settleSeconds} s: canvas ${canvas[0]}x${canvas[1]} (${state.pixelRatio} pixels per CSS pixel), ` +
              `3D view at ${state.renderScale}`);
  console.log(`frame time over ${figures.length} frames: median ${at(0.5).toFixed(2)} ms, ` +
              `99th percentile ${at(0.99).toFixed(2)} ms`);
} finally {
  await browser.close();
  server.kill();
}
