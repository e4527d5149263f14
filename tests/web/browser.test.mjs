// The browser build in Debian's chromium, as a phone: touch emulation at phone sizes, WebGL 2
// on the CPU (SwiftShader). Checks what the browser adds to the game: the page loads, the
// splash plays into the first game scene, the city and the HUD are drawn inside the screen's
// safe area, a phone held upright is asked to turn, touches on the on-screen controls walk
// the officer and board and drive a car, hiding the page pauses the game and its sound, lost
// graphics come back, the page installs and starts offline, and the saves survive reloads,
// two tabs, a denied storage and failed writes.
//   node --test tests/web/browser.test.mjs     (after cmake --build --preset web)
// CITYPATROL_WEB_BUILD names another build folder, CITYPATROL_CHROMIUM another browser.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = process.env.CITYPATROL_WEB_BUILD || path.join(root, 'build/web');
const shotsDir = path.join(buildDir, 'browser-test');
const landscape = { name: 'landscape', width: 844, height: 390 };
// phones held sideways, the notch on the left: 19.5:9, 20:9 and a 16:9 one without a notch
const phones = [
  { name: 'phone-19.5x9', width: 844, height: 390, insets: { top: 0, left: 47, right: 47, bottom: 21 } },
  { name: 'phone-20x9', width: 915, height: 412, insets: { top: 0, left: 36, right: 24, bottom: 16 } },
  { name: 'phone-16x9', width: 667, height: 375, insets: { top: 0, left: 0, right: 0, bottom: 0 } },
];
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
function startServer(folder = buildDir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'scripts/serve_web.py'), '--port', '0', folder],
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
// is closed afterwards, whatever happens; `at` (address + '?scene=Gameplay1') starts the game elsewhere.
async function onPhone(size, body, prepare, at = address) {
  const context = await browser.createBrowserContext();
  try {
    await body(await openPhone(size, context, prepare, at), context);
  } finally {
    await context.close();
  }
}

// `prepare(page)` runs before the page is loaded (scripts for every document, emulation).
async function openPhone(size, context, prepare, at = address) {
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
  if (prepare) await prepare(page);
  await page.goto(at, { waitUntil: 'load' });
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

// What the page shows over the game: the card's reason ('portrait', 'elsewhere', 'graphics')
// or '', and the notice's text.
const overlay = (page) => page.evaluate(() => ({
  card: document.getElementById('card').classList.contains('shown') ? document.getElementById('card').dataset.reason : '',
  cardText: document.getElementById('card').textContent,
  notice: document.getElementById('notice').classList.contains('shown') ? document.getElementById('notice-text').textContent : '',
}));
const storageState = (page) => page.evaluate(() => Module.storageState());
// Resolves true once the saves are stored, false when that has not happened after `ms`.
const storedWithin = (page, ms) => page.evaluate((wait) => Promise.race([
  Module.storageFlushed().then(() => true, () => false),
  new Promise((resolve) => setTimeout(() => resolve(false), wait)),
]), ms);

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

// A finger held on one control until `done()` holds (checked every 50 ms) or 15 s pass.
async function holdUntil(page, objectPath, what, done) {
  const element = await probe(page, objectPath);
  assert.ok(element.active, `${objectPath} shows`);
  const client = await page.createCDPSession();
  await client.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...centre(element.rect), id: 0 }] });
  try {
    const end = Date.now() + 15000;
    while (!(await done())) {
      assert.ok(Date.now() < end, `${what}: not reached holding ${objectPath} for 15 s`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  } finally {
    await client.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await client.detach();
  }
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
  test(`landscape ${landscape.width}x${landscape.height}: loads, plays the splash and draws the city and the HUD; the first touch asks for the whole screen`, async () => {
    await onPhone(landscape, async (page) => {
      await gameReady(page);
      const first = await state(page);
      assert.equal(first.scene, 'Splash');
      assert.equal(first.paused, false);
      assert.equal(await run(page, 'expect-pref UserConsent 1'), 0, 'a first start with empty storage');
      await page.touchscreen.tap(landscape.width / 2, landscape.height / 2);
      await until('full screen', () => page.evaluate(() => document.fullscreenElement !== null), Boolean, 5000);
      await until('the first game scene', () => state(page), (s) => s.scene === 'Gameplay1');
      await until('the instructions', () => probe(page, 'Game UI/Instructions Panel/OK'), (p) => p.active, 10000);
      assert.equal(await run(page, 'ad-close'), 0);
      await new Promise((resolve) => setTimeout(resolve, 500));
      const png = await page.screenshot({ type: 'png' });
      writeFileSync(path.join(shotsDir, `${landscape.name}.png`), png);

      const whole = await pictureStats(png, { x: 0, y: 0, width: landscape.width, height: landscape.height, pageWidth: landscape.width });
      assert.ok(whole.colours >= 200, `the city in many colours (${whole.colours})`);
      assert.ok(whole.commonest < 0.5, `no colour covers half the screen (${whole.commonest})`);
      // the HUD: the instructions' button has its label drawn on it
      const ok = await probe(page, 'Game UI/Instructions Panel/OK');
      const button = await pictureStats(png, { ...ok.rect, pageWidth: landscape.width });
      assert.ok(button.colours >= 2 && button.commonest < 0.98, `the OK button shows its label (${JSON.stringify(button)})`);
    });
  });

  test('the frame\'s resolution follows the frame time unless the player pins it in the settings', async () => {
    await onPhone(landscape, async (page) => {
      await playGameplay1(page);
      const frame = () => page.evaluate(() => ({ width: Module.canvas.width, height: Module.canvas.height,
        ...JSON.parse(Module.ccall('citypatrol_state', 'string', [], [])) }));
      const first = await frame();
      assert.equal(first.width, Math.floor(landscape.width * first.pixelRatio), 'the canvas at the pixel ratio in use');
      const pinnedAt = (what, pixelRatio, renderScale) => until(what, frame, (f) => f.pixelRatio === pixelRatio &&
        f.renderScale === renderScale && f.width === Math.floor(landscape.width * pixelRatio) &&
        f.height === Math.floor(landscape.height * pixelRatio), 5000);

      // the pause panel's graphics button goes round sharp, fast and back to adapting
      await tapOn(page, 'Game UI/HUD/Pause Button');
      const graphics = 'Game UI/Pause Panel/Sound Settings/Graphics';
      await until('the graphics button', () => probe(page, `${graphics}/Label`), (p) => p.active && p.text === 'GRAPHICS: AUTO', 10000);
      for (const [label, pixelRatio, renderScale] of [['GRAPHICS: SHARP', 2, 1], ['GRAPHICS: FAST', 0.75, 0.5]]) {
        await tapOn(page, graphics);
        await until(label, () => probe(page, `${graphics}/Label`), (p) => p.text === label, 5000);
        await pinnedAt(label, pixelRatio, renderScale);
      }
      await tapOn(page, graphics);
      await until('auto', () => probe(page, `${graphics}/Label`), (p) => p.text === 'GRAPHICS: AUTO', 5000);
      assert.equal(await run(page, 'expect-pref "Render Quality" 0'), 0);

      // any step of the ladder, and past its end the cheapest
      for (const [quality, pixelRatio, renderScale] of [[2, 2, 0.75], [5, 1, 1], [99, 0.75, 0.5]]) {
        assert.equal(await run(page, `pref-set "Render Quality" ${quality}`), 0);
        await pinnedAt(`quality ${quality}`, pixelRatio, renderScale);
      }
      // the controls are still where the page shows them
      await tapOn(page, 'Game UI/Pause Panel/Resume');
      await until('resumed', () => probe(page, 'Game UI/Pause Panel'), (p) => !p.active, 5000);
    });
  });

  test(`portrait ${portrait.width}x${portrait.height}: the phone is asked to turn, and the game waits until it is`, async () => {
    await onPhone(portrait, async (page) => {
      await gameReady(page);
      assert.equal((await overlay(page)).card, 'portrait');
      assert.match((await overlay(page)).cardText, /Turn your phone/);
      const held = await state(page);
      assert.equal(held.held, true);
      assert.equal(held.paused, true);
      await new Promise((resolve) => setTimeout(resolve, 500));
      assert.equal((await state(page)).frame, held.frame, 'no frames while upright');
      writeFileSync(path.join(shotsDir, 'portrait.png'), await page.screenshot({ type: 'png' }));

      await page.setViewport({ width: portrait.height, height: portrait.width, deviceScaleFactor: 2, isMobile: true,
                               hasTouch: true, isLandscape: true });
      await until('the card gone', () => overlay(page), (o) => o.card === '', 5000);
      await until('the game going on', () => state(page), (s) => !s.held && s.frame > held.frame + 5, 10000);
      await until('the first game scene', () => state(page), (s) => s.scene === 'Gameplay1');
    });
  });

  for (const phone of phones) {
    test(`${phone.name} ${phone.width}x${phone.height}: every button and text lies inside the safe area`, async () => {
      const inside = (rect, area) => rect.x >= area.left - 0.5 && rect.y >= area.top - 0.5 &&
        rect.x + rect.width <= area.right + 0.5 && rect.y + rect.height <= area.bottom + 0.5;
      const area = { left: phone.insets.left, top: phone.insets.top, right: phone.width - phone.insets.right,
                     bottom: phone.height - phone.insets.bottom };
      const checkControls = async (page, what) => {
        const controls = JSON.parse(await page.evaluate(() => Module.ccall('citypatrol_controls', 'string', [], [])));
        assert.ok(controls.length > 0, `${what}: controls shown`);
        const outside = controls.filter((c) => !inside(c.rect, area));
        assert.deepEqual(outside, [], `${what}: controls outside ${JSON.stringify(area)}`);
      };
      await onPhone(phone, async (page) => {
        await playGameplay1(page);
        await new Promise((resolve) => setTimeout(resolve, 300));
        await checkControls(page, 'the level');
        writeFileSync(path.join(shotsDir, `${phone.name}.png`), await page.screenshot({ type: 'png' }));
        await tapOn(page, 'Game UI/HUD/Pause Button');
        await until('the pause panel', () => probe(page, 'Game UI/Pause Panel/Main Menu'), (p) => p.active, 10000);
        await checkControls(page, 'the pause panel');
        writeFileSync(path.join(shotsDir, `${phone.name}-paused.png`), await page.screenshot({ type: 'png' }));
        await tapOn(page, 'Game UI/Pause Panel/Main Menu');
        await until('the main menu', () => state(page), (s) => s.scene === 'Main Menu');
        await until('its buttons', () => probe(page, 'Canvas/More Games'), (p) => p.active, 10000);
        await new Promise((resolve) => setTimeout(resolve, 300));
        await checkControls(page, 'the main menu');
        writeFileSync(path.join(shotsDir, `${phone.name}-menu.png`), await page.screenshot({ type: 'png' }));
      }, async (page) => {
        const client = await page.createCDPSession();
        await client.send('Emulation.setSafeAreaInsetsOverride', { insets: phone.insets });
      });
    });
  }

  // started in the level itself: the splash has nothing to do with touches
  test('touches walk the officer; moved to the patrol car by a script shortcut, touches board it and drive it with two fingers at once; the sound runs', async () => {
    await onPhone(landscape, async (page) => {
      await playGameplay1(page);
      // (headless chromium lets a page's sound start before any touch, so only the end is seen)
      const sound = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
      assert.equal(sound, 'running', 'the sound plays');

      const start = (await probe(page, 'PoliceMan')).position;
      await holdUntil(page, 'Vehicle UI/Foot Controls/Forward', 'walked up the street',
                      async () => (await probe(page, 'PoliceMan')).position[2] >= 3);
      const walked = (await probe(page, 'PoliceMan')).position;
      assert.ok(distance(walked, start) > 1, `the officer walked from ${start} to ${walked}`);
      // the shortcut: the on-foot arrows turn the officer, which a page under load times too loosely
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
    }, undefined, `${address}?scene=Gameplay1`);
  });

  test('hiding the page pauses the game and suspends its sound; showing it again resumes both', async () => {
    await onPhone(landscape, async (page, context) => {
      await gameReady(page);
      await page.touchscreen.tap(10, 10);
      assert.equal(await run(page, 'mark'), 0, 'the trace is kept from here on');
      const soundState = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
      await until('the sound running', soundState, (s) => s === 'running', 5000);
      const other = await context.newPage();
      await other.bringToFront();
      await until('the page hidden', () => page.evaluate(() => document.visibilityState), (v) => v === 'hidden', 5000);
      const hidden = await state(page);
      assert.equal(hidden.paused, true);
      await until('the sound suspended', soundState, (s) => s === 'suspended', 5000);
      await page.bringToFront();
      await until('the page shown', () => page.evaluate(() => document.visibilityState), (v) => v === 'visible', 5000);
      assert.equal((await state(page)).paused, false);
      await until('the sound running again, without a touch', soundState, (s) => s === 'running', 5000);
      await until('frames again', () => state(page), (s) => s.frame > hidden.frame + 5, 10000);
      assert.equal(await run(page, 'expect-order sound-device state=suspended before sound-device state=resumed\n' +
                                   'expect-order input op=app-pause before input op=app-resume'), 0);
    });
  });

  test('lost graphics pause the game and say so; restored, the level goes on where it was', async () => {
    await onPhone(landscape, async (page) => {
      await playGameplay1(page);
      assert.equal(await run(page, 'pref-set Coins 321'), 0);
      const before = await state(page);
      const officer = (await probe(page, 'PoliceMan')).position;
      await page.evaluate(() => { window.loseContext = Module.ctx.getExtension('WEBGL_lose_context'); window.loseContext.loseContext(); });
      await until('the game held', () => state(page), (s) => s.held && s.paused, 5000);
      assert.equal((await overlay(page)).card, 'graphics');
      writeFileSync(path.join(shotsDir, 'graphics-lost.png'), await page.screenshot({ type: 'png' }));
      const held = await state(page);
      await new Promise((resolve) => setTimeout(resolve, 500));
      assert.equal((await state(page)).frame, held.frame, 'no frames while the graphics are lost');

      await page.evaluate(() => window.loseContext.restoreContext());
      await until('the game going on', () => state(page), (s) => !s.held && !s.paused && s.frame > held.frame + 10, 10000);
      assert.equal((await overlay(page)).card, '');
      const after = await state(page);
      assert.equal(after.scene, before.scene);
      assert.ok(distance((await probe(page, 'PoliceMan')).position, officer) < 0.5, 'the officer where he stood');
      assert.equal(await run(page, 'expect-pref Coins 321'), 0);
      await new Promise((resolve) => setTimeout(resolve, 300));
      const png = await page.screenshot({ type: 'png' });
      writeFileSync(path.join(shotsDir, 'graphics-restored.png'), png);
      const whole = await pictureStats(png, { x: 0, y: 0, width: landscape.width, height: landscape.height, pageWidth: landscape.width });
      assert.ok(whole.colours >= 200, `the city drawn again (${whole.colours} colours)`);
    });
  });

  test('the page installs: its manifest names the app, its icons and a start address; the files come compressed', async () => {
    await onPhone(landscape, async (page) => {
      const manifestAddress = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
      const manifest = await page.evaluate((a) => fetch(a).then((r) => r.json()), manifestAddress);
      assert.equal(manifest.name, 'City Patrol');
      assert.ok(manifest.short_name);
      assert.equal(manifest.display, 'fullscreen');
      assert.equal(manifest.orientation, 'landscape');
      assert.ok(manifest.start_url && manifest.theme_color && manifest.background_color);
      for (const [sizes, purpose] of [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]) {
        const icon = manifest.icons.find((i) => i.sizes === sizes && i.purpose === purpose);
        assert.ok(icon, `a ${purpose} icon of ${sizes}`);
        const drawn = await page.evaluate((src) => new Promise((resolve) => {
          const image = new Image();
          image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
          image.onerror = () => resolve('broken');
          image.src = new URL(src, document.querySelector('link[rel=manifest]').href).href;
        }), icon.src);
        assert.equal(drawn, sizes, icon.src);
      }
      // what a browser downloads, as the server sends it
      const sizes = {};
      for (const file of ['citypatrol.wasm', 'citypatrol.data', 'citypatrol.js']) {
        const response = await fetch(address + file, { headers: { 'Accept-Encoding': 'gzip' } });
        assert.equal(response.headers.get('content-encoding'), 'gzip', file);
        sizes[file] = Number(response.headers.get('content-length'));
        await response.arrayBuffer();
      }
      const total = Object.values(sizes).reduce((a, b) => a + b, 0);
      assert.ok(total <= 4 * 1024 * 1024, `the download stays within 4 MB: ${JSON.stringify(sizes)}`);
    });
  });

  test('after one visit the service worker controls the page, and with the network off the game starts and plays', async () => {
    await onPhone(landscape, async (page) => {
      await gameReady(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload({ waitUntil: 'load' });
      assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true, 'controlled on the second load');
      const caches = await page.evaluate(() => caches.keys());
      assert.equal(caches.length, 1, `one cache, named after the build: ${caches}`);
      assert.match(caches[0], /^citypatrol-[0-9a-f]{16}$/);

      await page.setOfflineMode(true);
      await page.reload({ waitUntil: 'load' });
      await playGameplay1(page);
      assert.equal((await state(page)).scene, 'Gameplay1');
      await page.setOfflineMode(false);
    });
  });

  test('a new build is picked up on the next start, and the old build\'s cache goes', async () => {
    // a copy of the build that the test rebuilds by hand
    const folder = path.join(buildDir, 'update-test');
    rmSync(folder, { recursive: true, force: true });
    mkdirSync(path.join(folder, 'icons'), { recursive: true });
    for (const file of ['index.html', 'citypatrol.js', 'citypatrol.wasm', 'citypatrol.data', 'manifest.webmanifest',
                        'service-worker.js', 'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png']) {
      copyFileSync(path.join(buildDir, file), path.join(folder, file));
    }
    const copy = await startServer(folder);
    const context = await browser.createBrowserContext();
    try {
      const page = await openPhone(landscape, context, null, copy.address);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const [first] = await page.evaluate(() => caches.keys());

      const worker = path.join(folder, 'service-worker.js');
      writeFileSync(worker, readFileSync(worker, 'utf8').replace(/var build = '[0-9a-f]+'/, "var build = '0123456789abcdef'"));
      const index = path.join(folder, 'index.html');
      writeFileSync(index, readFileSync(index, 'utf8').replace('<title>', '<meta name="citypatrol-test" content="new build"><title>'));
      // this start still runs the old build; the new one installs beside it and takes over
      await page.reload({ waitUntil: 'load' });
      await until('only the new cache', () => page.evaluate(() => caches.keys()),
                  (names) => names.length === 1 && names[0] === 'citypatrol-0123456789abcdef', 20000);
      assert.notEqual(first, 'citypatrol-0123456789abcdef');
      await page.reload({ waitUntil: 'load' });
      assert.equal(await page.evaluate(() => document.querySelector('meta[name=citypatrol-test]')?.content), 'new build');
      await gameReady(page);
    } finally {
      await context.close();
      copy.server.removeAllListeners('exit');
      copy.server.kill();
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test('a menu link opens its page in a new tab', async () => {
    await onPhone(landscape, async (page) => {
      await gameReady(page);
      await page.evaluate(() => {
        window.openedLinks = [];
        window.open = (url, target) => window.openedLinks.push([url, target]);
      });
      await until('the main menu', () => state(page), (s) => s.scene === 'Main Menu');
      await until('its buttons', () => probe(page, 'Canvas/More Games'), (p) => p.active, 10000);
      await tapOn(page, 'Canvas/More Games');
      const opened = await until('the link opened', () => page.evaluate(() => window.openedLinks), (l) => l.length > 0, 5000);
      assert.deepEqual(opened, [['https://store.citypatrol-games.example/developer/city-patrol-games', '_blank']]);
    }, undefined, `${address}?scene=Main%20Menu`);
  });

  test('a coin balance written just before a reload is there after it, stored or not', async () => {
    await onPhone(landscape, async (page) => {
      await gameReady(page);
      for (const [coins, waitForStore] of [[4321, true], [4322, false]]) {
        assert.equal(await run(page, `pref-set Coins ${coins}`), 0);
        if (waitForStore) assert.equal(await storedWithin(page, 5000), true);
        await page.reload({ waitUntil: 'load' });
        await gameReady(page);
        assert.equal(await run(page, `expect-pref Coins ${coins}\nexpect-pref UserConsent 1`), 0, `reload after ${coins}`);
      }
    });
  });

  test('two tabs: one holds the saves, the other offers to take over, and writes in turn lose nothing', async () => {
    const context = await browser.createBrowserContext();
    try {
      const tabA = await openPhone(landscape, context);
      await gameReady(tabA);
      assert.equal(await run(tabA, 'pref-set Coins 100'), 0);

      const tabB = await openPhone(landscape, context);
      await until('B says the game is open elsewhere', () => overlay(tabB), (o) => o.card === 'elsewhere', 10000);
      assert.equal(await tabB.evaluate(() => Module.calledRun === true), false, 'B has not started');
      writeFileSync(path.join(shotsDir, 'open-elsewhere.png'), await tabB.screenshot({ type: 'png' }));
      assert.equal(await run(tabA, 'pref-set Mode1Levels 3'), 0, 'A still writes');

      // B takes over: A stores what it has and steps back
      await tabB.bringToFront();
      await tabB.click('#card button');
      await gameReady(tabB);
      assert.equal(await run(tabB, 'expect-pref Coins 100\nexpect-pref Mode1Levels 3'), 0, 'B sees what A wrote');
      await until('A says the game is open elsewhere', () => overlay(tabA), (o) => o.card === 'elsewhere', 10000);
      assert.equal((await storageState(tabA)).elsewhere, true);
      assert.equal(await run(tabB, 'pref-set Mode1Levels 4\npref-set Coins 200'), 0);

      // and back to A, which starts again from what B stored
      await tabA.bringToFront();
      await Promise.all([tabA.waitForNavigation({ waitUntil: 'load' }), tabA.click('#card button')]);
      await gameReady(tabA);
      assert.equal(await run(tabA, 'expect-pref Coins 200\nexpect-pref Mode1Levels 4'), 0, 'A sees what B wrote');
      await until('B steps back', () => overlay(tabB), (o) => o.card === 'elsewhere', 10000);
      assert.equal(await run(tabA, 'pref-set Coins 300'), 0);
      assert.equal(await storedWithin(tabA, 5000), true);
      assert.equal(await run(tabB, 'pref-set Coins 999'), 0, 'B runs on but stores nothing');
      await tabB.close();

      await tabA.reload({ waitUntil: 'load' });
      await gameReady(tabA);
      assert.equal(await run(tabA, 'expect-pref Coins 300\nexpect-pref Mode1Levels 4'), 0);
    } finally {
      await context.close();
    }
  });

  test('a browser that keeps no data: the player is told progress will not be kept, and plays on', async () => {
    await onPhone(landscape, async (page) => {
      await gameReady(page);
      await until('the notice', () => overlay(page), (o) => /will not be kept/.test(o.notice), 5000);
      writeFileSync(path.join(shotsDir, 'storage-denied.png'), await page.screenshot({ type: 'png' }));
      assert.equal((await storageState(page)).kept, false);
      assert.equal(await run(page, 'pref-set Coins 5'), 0);
      assert.equal(await storedWithin(page, 1000), false, 'never reported as stored');
      await until('the first game scene', () => state(page), (s) => s.scene === 'Gameplay1');
    }, (page) => page.evaluateOnNewDocument(() => {
      // as private browsing does it in some browsers
      IDBFactory.prototype.open = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
    }));
  });

  test('a write the browser refuses (storage full) is reported and retried, never taken as stored', async () => {
    await onPhone(landscape, async (page) => {
      await gameReady(page);
      await page.evaluate(() => {
        window.realPut = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = () => { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
      });
      assert.equal(await run(page, 'pref-set Coins 555'), 0);
      assert.equal(await storedWithin(page, 1500), false, 'not stored while the browser refuses');
      await until('the notice', () => overlay(page), (o) => /could not be saved: the browser's storage is full/.test(o.notice), 5000);
      assert.ok((await storageState(page)).pending > 0);

      await page.evaluate(() => { IDBObjectStore.prototype.put = window.realPut; });
      assert.equal(await storedWithin(page, 10000), true, 'stored by a retry');
      assert.equal((await overlay(page)).notice, '', 'the notice goes once stored');
      await page.reload({ waitUntil: 'load' });
      await gameReady(page);
      assert.equal(await run(page, 'expect-pref Coins 555'), 0);
    });
  });
});
