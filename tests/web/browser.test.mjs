// The browser build in Debian's chromium, as a phone: touch emulation at phone sizes, WebGL 2
// on the CPU (SwiftShader). Checks what the browser adds to the game: the page loads, the
// splash plays into the first game scene, the city and the HUD are drawn, touches on the
// on-screen controls walk the officer and board and drive a car, hiding the page pauses the
// game, and the saved game survives a reload.
//   node --test tests/web/browser.test.mjs     (after cmake --build --preset web)
// CITYPATROL_WEB_BUILD names another build folder, CITYPATROL_CHROMIUM another browser.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = process.env.CITYPATROL_WEB_BUILD || path.join(root, 'build/web');
const shotsDir = path.join(buildDir, 'browser-test');
const landscape = { name: 'landscape', width: 844, height: 390 };
const portrait = { name: 'portrait', width: 390, height: 844 };
const startTimeout = 60000;

function findChromium() {
  if (process.env.CITYPATROL_CHROMIUM) return process.env.CITYPATROL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no chromium on PATH (scripts/bootstrap installs it; CITYPATROL_CHROMIUM names another)');
}

// The page server run.sh uses, on a free port.
function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts/serve_web.py'), '--port', '0', buildDir],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`the page server exited with ${code}`)));
    server.stdout.on('data', (data) => {
      const address = /http:\/\/[\d.:]+\//.exec(String(data));
      if (address) resolve({ server, address: address[0] });
    });
  });
}

let server, address, browser;

before(async () => {
  ({ server, address } = await startServer());
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
  // Chromium's sandbox refuses to run as root; nobody else needs this
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args });
  mkdirSync(shotsDir, { recursive: true });
});

after(async () => {
  await browser?.close();
  server?.removeAllListeners('exit');
  server?.kill();
});

// Runs `body` with the game open on a phone of `size`, in a browser context of its own that
// is closed afterwards, whatever happens.
async function onPhone(size, body) {
  const context = await browser.createBrowserContext();
  try {
    await body(await openPhone(size, context), context);
  } finally {
    await context.close();
  }
}

async function openPhone(size, context) {
  const page = await context.newPage();
  await page.emulate({
    viewport: { width: size.width, height: size.height, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
                isLandscape: size.width > size.height },
    userAgent: await browser.userAgent(),
  });
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') console.error(`page: ${message.text()}`);
  });
  await page.goto(address, { waitUntil: 'load' });
  return page;
}

const state = (page) => page.evaluate(() => JSON.parse(Module.ccall('citypatrol_state', 'string', [], [])));
const probe = (page, objectPath) =>
  page.evaluate((p) => JSON.parse(Module.ccall('citypatrol_probe', 'string', ['string'], [p])), objectPath);
// Script lines run on the live game: the number of failed steps.
const run = (page, script) => page.evaluate((s) => Module.ccall('citypatrol_run', 'number', ['string'], [s]), script);

async function until(what, read, holds, timeout = startTimeout) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await read().catch(() => undefined);
    if (last !== undefined && holds(last)) return last;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`${what}: still ${JSON.stringify(last)} after ${timeout} ms`);
}

const gameReady = (page) =>
  until('the game started', () => page.evaluate(() => typeof Module !== 'undefined' && Module.calledRun === true), Boolean)
    .then(() => until('the first frame', () => state(page), (s) => s.frame >= 1));

// The first game scene with the instructions read: the launch's app-open ad, which holds the
// game while it shows, has played out (closing it again does nothing), the instructions' OK is
// tapped.
async function playGameplay1(page) {
  await gameReady(page);
  await until('the first game scene', () => state(page), (s) => s.scene === 'Gameplay1');
  await until('the instructions', () => probe(page, 'Game UI/Instructions Panel/OK'), (p) => p.active, 10000);
  assert.equal(await run(page, 'ad-close'), 0);
  await tapOn(page, 'Game UI/Instructions Panel/OK');
  await until('the instructions closed', () => probe(page, 'Game UI/Instructions Panel'), (p) => !p.active, 10000);
}

function centre(rect) {
  return { x: rect.x + rect.width / 2, y: rect.y + rect.height / 2 };
}

async function tapOn(page, objectPath) {
  const element = await probe(page, objectPath);
  assert.ok(element.active, `${objectPath} shows`);
  const { x, y } = centre(element.rect);
  await page.touchscreen.tap(x, y);
}

// Fingers held on several controls at once (touch events through the protocol, one id each).
async function hold(page, objectPaths, milliseconds) {
  const points = [];
  for (const [id, objectPath] of objectPaths.entries()) {
    const element = await probe(page, objectPath);
    assert.ok(element.active, `${objectPath} shows`);
    points.push({ ...centre(element.rect), id });
  }
  const client = await page.createCDPSession();
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
  await new Promise((resolve) => setTimeout(resolve, milliseconds));
  await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await client.detach();
}

const distance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);

// Colour statistics of a PNG screenshot, counted by a 2D canvas in a blank page.
async function pictureStats(png, box) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (data, region) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const scale = image.width / region.pageWidth;
      const { data: pixels } = context.getImageData(Math.round(region.x * scale), Math.round(region.y * scale),
        Math.max(1, Math.round(region.width * scale)), Math.max(1, Math.round(region.height * scale)));
      const counts = new Map();
      for (let i = 0; i < pixels.length; i += 4) {
        const key = ((pixels[i] >> 3) << 10) | ((pixels[i + 1] >> 3) << 5) | (pixels[i + 2] >> 3);
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      const total = pixels.length / 4;
      return { colours: counts.size, commonest: Math.max(...counts.values()) / total };
    }, png.toString('base64'), box);
  } finally {
    await page.close();
  }
}

describe('the game in a phone browser', () => {
  for (const size of [landscape, portrait]) {
    test(`${size.name} ${size.width}x${size.height}: loads, plays the splash and draws the city and the HUD`, async () => {
      await onPhone(size, async (page) => {
        await gameReady(page);
        const first = await state(page);
        assert.equal(first.scene, 'Splash');
        assert.equal(first.paused, false);
        assert.equal(await run(page, 'expect-pref UserConsent 1'), 0, 'a first start with empty storage');
        await until('the first game scene', () => state(page), (s) => s.scene === 'Gameplay1');
        await until('the instructions', () => probe(page, 'Game UI/Instructions Panel/OK'), (p) => p.active, 10000);
        assert.equal(await run(page, 'ad-close'), 0);
        await new Promise((resolve) => setTimeout(resolve, 500));
        const png = await page.screenshot({ type: 'png' });
        writeFileSync(path.join(shotsDir, `${size.name}.png`), png);

        const whole = await pictureStats(png, { x: 0, y: 0, width: size.width, height: size.height, pageWidth: size.width });
        assert.ok(whole.colours >= 200, `the city in many colours (${whole.colours})`);
        assert.ok(whole.commonest < 0.5, `no colour covers half the screen (${whole.commonest})`);
        // the HUD: the instructions' button lies on the page and has its label drawn on it
        const ok = await probe(page, 'Game UI/Instructions Panel/OK');
        assert.ok(ok.rect.x >= 0 && ok.rect.y >= 0 && ok.rect.x + ok.rect.width <= size.width &&
                  ok.rect.y + ok.rect.height <= size.height, `OK inside the page: ${JSON.stringify(ok.rect)}`);
        const button = await pictureStats(png, { ...ok.rect, pageWidth: size.width });
        assert.ok(button.colours >= 2 && button.commonest < 0.98, `the OK button shows its label (${JSON.stringify(button)})`);
        const canvasPixels = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, devicePixelRatio]);
        assert.deepEqual(canvasPixels, [size.width * 2, size.height * 2, 2], 'the canvas has a pixel per device pixel');
      });
    });
  }

  test('touches walk the officer, board the patrol car and drive it with two fingers at once, and start the sound', async () => {
    await onPhone(landscape, async (page) => {
      await gameReady(page);
      await playGameplay1(page);
      // (headless chromium lets a page's sound start before any touch, so only the end is seen)
      const sound = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
      assert.equal(sound, 'running', 'the sound plays after the first touch');

      const start = (await probe(page, 'PoliceMan')).position;
      await hold(page, ['Vehicle UI/Foot Controls/Forward'], 1500);
      const walked = (await probe(page, 'PoliceMan')).position;
      assert.ok(distance(walked, start) > 1, `the officer walked from ${start} to ${walked}`);

      assert.equal(await run(page, 'teleport PoliceMan 6.4 0 6.3 90'), 0);
      await until('the get-in button', () => probe(page, 'Vehicle UI/Get In Car'), (p) => p.active, 10000);
      await tapOn(page, 'Vehicle UI/Get In Car');
      await until('the officer boarded', () => state(page), (s) => s.onFoot === false, 10000);
      await until('the car controls', () => probe(page, 'Vehicle UI/Car Controls/Throttle'), (p) => p.active, 15000);

      const parked = (await probe(page, 'Vehicles/Patrol Car')).position;
      await hold(page, ['Vehicle UI/Car Controls/Throttle', 'Vehicle UI/Car Controls/Right'], 2500);
      const driven = (await probe(page, 'Vehicles/Patrol Car')).position;
      assert.ok(distance(driven, parked) > 3, `the car drove from ${parked} to ${driven}`);
      assert.equal(await run(page, 'expect-on-foot false'), 0, 'the officer drives it');
    });
  });

  test('hiding the page pauses the game; showing it again resumes', async () => {
    await onPhone(landscape, async (page, context) => {
      await gameReady(page);
      const other = await context.newPage();
      await other.bringToFront();
      await until('the page hidden', () => page.evaluate(() => document.visibilityState), (v) => v === 'hidden', 5000);
      const hidden = await state(page);
      assert.equal(hidden.paused, true);
      await page.bringToFront();
      await until('the page shown', () => page.evaluate(() => document.visibilityState), (v) => v === 'visible', 5000);
      assert.equal((await state(page)).paused, false);
      await until('frames again', () => state(page), (s) => s.frame > hidden.frame + 5, 10000);
    });
  });

  test('a menu link opens its page in a new tab', async () => {
    await onPhone(landscape, async (page) => {
      await playGameplay1(page);
      await page.evaluate(() => {
        window.openedLinks = [];
        window.open = (url, target) => window.openedLinks.push([url, target]);
      });
      await tapOn(page, 'Game UI/HUD/Pause Button');
      await until('the pause panel', () => probe(page, 'Game UI/Pause Panel/Main Menu'), (p) => p.active, 10000);
      await tapOn(page, 'Game UI/Pause Panel/Main Menu');
      await until('the main menu', () => state(page), (s) => s.scene === 'Main Menu');
      await until('its buttons', () => probe(page, 'Canvas/More Games'), (p) => p.active, 10000);
      await tapOn(page, 'Canvas/More Games');
      const opened = await until('the link opened', () => page.evaluate(() => window.openedLinks), (l) => l.length > 0, 5000);
      assert.deepEqual(opened, [['https://store.citypatrol-games.example/developer/city-patrol-games', '_blank']]);
    });
  });

  test('a coin balance stored before a reload is there after it', async () => {
    await onPhone(landscape, async (page) => {
      await gameReady(page);
      assert.equal(await run(page, 'pref-set Coins 4321'), 0);
      await page.evaluate(() => Module.storageFlushed());
      await page.reload({ waitUntil: 'load' });
      await gameReady(page);
      assert.equal(await run(page, 'expect-pref Coins 4321\nexpect-pref UserConsent 1'), 0);
    });
  });
});
