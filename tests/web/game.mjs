// The game's page in a phone: opening it, waiting on what the game says, and touching it
// with real touch points (several at once) through the DevTools protocol.
import { phoneContext } from './browser.mjs';

export async function openGame(browser, url, { landscape = false, pixelRatio, beforeLoad } = {}) {
  const context = await phoneContext(browser, { landscape, pixelRatio });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  // Leaving a page the player touched asks first: the test leaves, and counts the asking.
  const game = { context, page, lines, leaveAsked: 0 };
  page.on('dialog', (d) => {
    if (d.type() !== 'beforeunload') return d.dismiss();
    ++game.leaveAsked;
    return d.accept();
  });
  if (beforeLoad) await beforeLoad(page);
  await page.goto(url);
  game.touch = new Touch(await context.newCDPSession(page));
  return game;
}

// Polls `check` (in the test) until it gives a truthy value; fails after `seconds`.
export async function waitFor(check, seconds, what) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`not seen within ${seconds} s: ${what}`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

export const probe = (page, query) => page.evaluate((q) => (window.tidewell && window.Module && Module.calledRun ? tidewell.probe(q) : { found: false }), query);

// A UI element's box in CSS pixels of the page ({ left, top, right, bottom }), while it is
// shown; null otherwise.
export async function boxOf(page, path) {
  const r = await probe(page, 'rect ' + path);
  if (r.found === false || !r.active) return null;
  return page.evaluate((r) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const sx = box.width / canvas.width;
    const sy = box.height / canvas.height;
    return { left: box.left + r.x0 * sx, right: box.left + r.x1 * sx, top: box.top + r.y0 * sy, bottom: box.top + r.y1 * sy };
  }, r);
}

// The centre of a UI element in CSS pixels of the page, while it is shown; null otherwise.
export async function centreOf(page, path) {
  const b = await boxOf(page, path);
  return b && { x: (b.left + b.right) / 2, y: (b.top + b.bottom) / 2 };
}

export async function waitForElement(page, path, seconds = 60) {
  return waitFor(() => centreOf(page, path), seconds, path + ' shown');
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Touch points by id. A start or a move sends every finger still down, as a touch screen
// reports them.
export class Touch {
  constructor(cdp) {
    this._cdp = cdp;
    this._down = new Map();
  }
  _points() {
    return [...this._down].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 }));
  }
  async down(id, p) {
    this._down.set(id, p);
    await this._cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this._points() });
  }
  async move(id, p) {
    this._down.set(id, p);
    await this._cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this._points() });
  }
  // An end names the fingers lifted; the others stay down.
  async up(id) {
    const lifted = { id, ...this._down.get(id) };
    this._down.delete(id);
    await this._cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [lifted] });
  }
  async cancel() {
    this._down.clear();
    await this._cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
  }
  // A tap long enough for a frame of the game to see the finger down.
  async tap(p, id = 0) {
    await this.down(id, p);
    await sleep(250);
    await this.up(id);
    await sleep(250);
  }
}

// The game events (?events) seen so far, parsed.
export const events = (lines) =>
  lines.filter((l) => l.startsWith('{"frame"')).map((l) => JSON.parse(l));

// A phone browser's autoplay rule, which headless chromium does not apply: a page's audio
// context starts suspended, and resume() works only from a tap (the page has the player's
// activation, and not in a touch's start, which the browsers do not count as a tap).
export const phoneAutoplayRule = (page) =>
  page.addInitScript(() => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        super.suspend();
      }
      resume() {
        const tap = navigator.userActivation.isActive && window.event?.type !== 'touchstart';
        // Not allowed yet: the promise waits, as the browsers' does, for a start never given.
        return tap ? super.resume() : new Promise(() => {});
      }
    };
  });

// Listens to the game's sound output (the Web Audio node the mix plays through): installs
// the listener once, then `level(page, ms)` gives the highest sample heard in the next `ms`.
export async function listen(page) {
  await waitFor(() => page.evaluate(() => !!window.Module?.tidewellAudio), 30, 'the sound opened');
  await page.evaluate(() => {
    const { context, output } = Module.tidewellAudio;
    const analyser = context.createAnalyser();
    analyser.fftSize = 2048;
    output.connect(analyser);
    const samples = new Float32Array(analyser.fftSize);
    window.tidewellTestPeak = 0;
    setInterval(() => {
      analyser.getFloatTimeDomainData(samples);
      for (const s of samples) window.tidewellTestPeak = Math.max(window.tidewellTestPeak, Math.abs(s));
    }, 10);
  });
}
export async function level(page, ms) {
  await page.evaluate(() => (window.tidewellTestPeak = 0));
  await sleep(ms);
  return page.evaluate(() => window.tidewellTestPeak);
}

// Hides the page and shows it again as a phone does when the player switches apps
// (headless chromium's pages are always visible): the visibility the page reads, and its
// event.
export const setHidden = (page, hidden) =>
  page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
