// Figures of the browser build, for the record (not a test: the machine's load moves them):
// how soon the page shows its first frame, and the frame-time and game-logic figures of a
// game scene at a phone's size in headless chromium on SwiftShader.
//   node tests/web/measure.mjs [FRAMES] [WIDTHxHEIGHT]     (after cmake --build --preset web)
import { spawn, execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = process.env.CITYPATROL_WEB_BUILD || path.join(root, 'build/web');
const frames = Number(process.argv[2] || 600);
const [width, height] = (process.argv[3] || '844x390').split('x').map(Number);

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

  // frame times and game logic + physics in a game scene
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  await page.goto(`${address}?scene=Gameplay1&benchmark-frames=${frames}`, { waitUntil: 'load' });
  const end = Date.now() + 300000;
  while (!lines.some((line) => line.startsWith('first frame shown')) && Date.now() < end) {
    await new Promise((resolve) => setTimeout(resolve, 500));
  }
  for (const line of lines) if (/^(frames|frame time|game logic|first frame)/.test(line)) console.log(line);
} finally {
  await browser.close();
  server.kill();
}
