// The browser build played in Debian's chromium as a phone: Pixel 7's screen, touch and
// pixel ratio, WebGL 2 in software. Needs ./scripts/web.sh to have built build/web.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { servedSite } from './site.mjs';
import { centreOf, events, openGame, probe, sleep, waitFor, waitForElement } from './game.mjs';
import { seedStore, storeFile } from './progress.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SITE = join(ROOT, 'build', 'web', 'site');
const SHOTS = join(ROOT, 'docs', 'screenshots');
// Fixed steps a frame in the autoplayed runs: a stage in seconds rather than a minute.
const TICKS = 16;

const site = servedSite(SITE);

const PANEL = 'TowersPanel/Frame';

// Deletes the page's data folder; the game must not be open in `page`, or the deletion waits.
const clearStorage = (page) =>
  page.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.deleteDatabase('/data');
    req.onsuccess = resolve;
    req.onerror = () => reject(req.error);
    req.onblocked = () => reject(new Error('the data folder is still open'));
  }));

// Waits (bounded) until the player is `metres` from `from` on the ground: a slow machine
// plays fewer frames a second, not a different game.
const walksAway = (game, from, metres) =>
  waitFor(async () => {
    const p = await probe(game.page, 'player');
    return Math.hypot(p.x - from.x, p.z - from.z) > metres;
  }, 20, `the player ${metres} m away`);

async function chooseTowersAndStart(game) {
  await game.touch.tap(await waitForElement(game.page, `${PANEL}/Available/ChooseCrossbow`));
  await game.touch.tap(await waitForElement(game.page, `${PANEL}/Available/ChooseAxe`));
  await game.touch.tap(await waitForElement(game.page, `${PANEL}/Start`));
  await waitForElement(game.page, 'Controls/JoystickArea', 20);
}

test('boots to the towers panel; towers chosen and Start pressed by touch; the joystick walks the player; a second finger places a tower; a cancelled touch lets go', { timeout: 120_000 }, async () => {
  const game = await openGame(site.browser, site.server.url + '?seed=1&events');
  try {
    await waitForElement(game.page, `${PANEL}/Start`, 30);
    await chooseTowersAndStart(game);
    // The joystick's area is there under the panel too: the stage's start is its event.
    await waitFor(() => events(game.lines).some((e) => e.event === 'stage_start'), 10, 'the stage started');
    assert.deepEqual(
      await game.page.evaluate(() => ({ fullScreen: !!document.fullscreenElement, awake: tidewell.awake })),
      { fullScreen: true, awake: true },
      'the first tap took the full screen and keeps it awake',
    );
    const cards = (await probe(game.page, 'children Hud/InventoryPanel')).children;
    assert.equal(cards.length, 2, `the two towers chosen are on the HUD: ${cards}`);

    const stick = await waitForElement(game.page, 'Controls/JoystickArea');
    const start = await probe(game.page, 'player');
    await game.touch.down(0, stick);
    await sleep(200);
    await game.touch.move(0, { x: stick.x, y: stick.y - 60 }); // up the screen: away from the camera
    await walksAway(game, start, 2);
    await game.touch.up(0);

    // One finger holds the joystick, a second taps a tower card: the tower goes down (the
    // player stands: the stick is not pushed), and the first finger still steers afterwards.
    await sleep(500);
    await game.touch.down(0, stick);
    await sleep(300);
    await game.touch.tap(await waitForElement(game.page, `Hud/InventoryPanel/${cards[0]}`), 1);
    await waitFor(() => events(game.lines).some((e) => e.event === 'tower_placed'), 10, 'a tower placed');
    assert.equal((await probe(game.page, 'pointers')).held, '10000', 'the joystick finger is still down');
    await sleep(1500); // the placing animation
    const placed = await probe(game.page, 'player');
    await game.touch.move(0, { x: stick.x - 60, y: stick.y });
    await walksAway(game, placed, 1); // the joystick still walks the player
    await game.touch.up(0);

    // A touch the browser cancels lets go of the joystick too.
    await game.touch.down(0, stick);
    await game.touch.move(0, { x: stick.x, y: stick.y + 60 });
    await sleep(300);
    await game.touch.cancel();

    // Let go: the player stops.
    await sleep(500);
    const stopped = await probe(game.page, 'player');
    await sleep(500);
    const still = await probe(game.page, 'player');
    assert.ok(Math.hypot(still.x - stopped.x, still.z - stopped.z) < 0.05, 'the player stands once the finger is up');
    assert.ok(game.lines.some((l) => l.startsWith('analytics: {"event":"level_start"')), 'the analytics lines in the console');
    assert.ok(game.lines.some((l) => l.startsWith('log: ')), 'the debug log in the console');
    assert.deepEqual(game.lines.filter((l) => l.startsWith('pageerror')), []);
  } finally {
    await game.context.close();
  }
});

test('?autoplay wins stage 1-1, and after a reload the money it paid is still there', { timeout: 120_000 }, async () => {
  const game = await openGame(site.browser, site.server.url + `?autoplay&seed=1&ticks=${TICKS}`);
  try {
    const line = await waitFor(() => game.lines.find((l) => l.startsWith('stage 1-1:')), 120, 'stage 1-1 ends');
    assert.match(line, /^stage 1-1: won, .* reward 30$/);
    const money = (await probe(game.page, 'store Money')).value;
    assert.ok(money >= 30, `money ${money}`);
    await waitFor(() => game.page.evaluate(() => tidewell.saves > 0), 5, 'the store is in IndexedDB');

    await game.page.goto(site.server.url + '?seed=1');
    await waitForElement(game.page, `${PANEL}/Start`, 30);
    assert.equal((await probe(game.page, 'store Money')).value, money);
    assert.equal(await game.page.evaluate(() => tidewell.storage), 'indexeddb');
  } finally {
    await game.context.close();
  }
});

test('storage denied: the game still plays and says once that progress is not kept; cleared or damaged: a fresh start', { timeout: 120_000 }, async () => {
  const denied = await openGame(site.browser, site.server.url + '?seed=1', {
    beforeLoad: (page) =>
      page.addInitScript(() =>
        Object.defineProperty(window, 'indexedDB', {
          get() {
            throw new DOMException('storage is switched off', 'SecurityError');
          },
        }),
      ),
  });
  try {
    await waitForElement(denied.page, `${PANEL}/Start`, 30);
    assert.equal(await denied.page.evaluate(() => tidewell.storage), 'memory');
    assert.match(await denied.page.locator('#notice').textContent(), /will not be kept/);
    await chooseTowersAndStart(denied);
  } finally {
    await denied.context.close();
  }

  const cleared = await openGame(site.browser, site.server.url + 'page.css');
  try {
    await seedStore(cleared.page, storeFile({ Money: 500 }));
    await cleared.page.goto(site.server.url + '?seed=1');
    await waitForElement(cleared.page, `${PANEL}/Start`, 30);
    assert.equal((await probe(cleared.page, 'store Money')).value, 500);
    await cleared.page.goto(site.server.url + 'page.css');
    await clearStorage(cleared.page);
    await cleared.page.goto(site.server.url + '?seed=1');
    await waitForElement(cleared.page, `${PANEL}/Start`, 30);
    assert.equal((await probe(cleared.page, 'store Money')).found, false);
    await chooseTowersAndStart(cleared);

    // Damaged: a fresh store starts, and the damaged file is kept aside, not overwritten.
    await cleared.page.goto(site.server.url + 'page.css');
    await clearStorage(cleared.page);
    await seedStore(cleared.page, Buffer.from('this is not an SQLite database, only a damaged file'.repeat(100)));
    await cleared.page.goto(site.server.url + '?seed=1');
    await waitForElement(cleared.page, `${PANEL}/Start`, 30);
    const files = await cleared.page.evaluate(() => FS.readdir('/data'));
    assert.ok(files.includes('progress.db.corrupt-1'), `the damaged file kept: ${files}`);
    assert.match(await cleared.page.locator('#notice').textContent(), /was damaged/);
    await chooseTowersAndStart(cleared);
  } finally {
    await cleared.context.close();
  }
});

test('storage full: the game goes on and says once that progress could not be saved', { timeout: 120_000 }, async () => {
  const game = await openGame(site.browser, site.server.url + '?seed=1', {
    beforeLoad: (page) =>
      page.addInitScript(() => {
        IDBObjectStore.prototype.put = function () {
          throw new DOMException('the disk is full', 'QuotaExceededError');
        };
      }),
  });
  try {
    await waitForElement(game.page, `${PANEL}/Start`, 30);
    assert.equal(await game.page.evaluate(() => tidewell.storage), 'indexeddb');
    await chooseTowersAndStart(game); // the choice is written to the store
    await game.page.locator('#notice').waitFor({ state: 'visible', timeout: 10_000 });
    assert.match(await game.page.locator('#notice').textContent(), /could not be saved/);
    const stick = await waitForElement(game.page, 'Controls/JoystickArea');
    const start = await probe(game.page, 'player');
    await game.touch.down(0, stick);
    await game.touch.move(0, { x: stick.x, y: stick.y - 60 });
    await walksAway(game, start, 1); // the game goes on
    await game.touch.up(0);
  } finally {
    await game.context.close();
  }
});

test('a browser without WebGL 2 gets a message instead of a blank page', { timeout: 60_000 }, async () => {
  const game = await openGame(site.browser, site.server.url, {
    beforeLoad: (page) =>
      page.addInitScript(() => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
        };
      }),
  });
  try {
    await game.page.locator('#failure').waitFor({ state: 'visible', timeout: 10_000 });
    assert.match(await game.page.locator('#failure').textContent(), /needs WebGL 2/);
    assert.equal(await game.page.evaluate(() => typeof window.Module), 'undefined', 'the game is not downloaded');
  } finally {
    await game.context.close();
  }
});

test('turning the phone re-lays the canvas and the HUD at the capped pixel ratio; a tablet\'s canvas keeps to the pixel cap', { timeout: 120_000 }, async () => {
  const game = await openGame(site.browser, site.server.url + '?seed=1');
  try {
    await waitForElement(game.page, `${PANEL}/Start`, 30);
    const touchAction = await game.page.evaluate(() =>
      ['html', 'body', '#canvas'].map((q) => getComputedStyle(document.querySelector(q)).touchAction));
    assert.deepEqual(touchAction, ['none', 'none', 'none'], 'no browser gesture on the page');
    const { width, height } = game.page.viewportSize();
    await game.page.setViewportSize({ width: height, height: width });
    // Pixel 7's ratio is 2.625; the canvas draws at 2.
    const drawable = { width: height * 2, height: width * 2 };
    await waitFor(
      () => game.page.evaluate(({ w, h }) => document.getElementById('canvas').width === w && document.getElementById('canvas').height === h, { w: drawable.width, h: drawable.height }),
      10,
      'the canvas at the new size',
    );
    await waitFor(async () => {
      const r = await probe(game.page, `rect ${PANEL}/Start`);
      return r.active && r.x1 <= drawable.width && r.y1 <= drawable.height && r.x1 > drawable.width / 2;
    }, 10, 'Start inside the turned screen, on its right half');

    // A tablet's screen: no more pixels than the cap (WebCanvas::MAX_PIXELS), the shape kept.
    const MAX_PIXELS = 1_500_000;
    await game.page.setViewportSize({ width: 1024, height: 1366 });
    const tablet = await waitFor(() => game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return c.clientWidth === 1024 && c.width !== 2048 && [c.width, c.height];
    }), 10, 'the canvas at the tablet\'s size');
    const pixels = tablet[0] * tablet[1];
    assert.ok(pixels <= MAX_PIXELS && pixels > 0.99 * MAX_PIXELS, `${tablet.join('x')}: at the pixel cap`);
    assert.ok(Math.abs(tablet[0] / tablet[1] - 1024 / 1366) < 0.002, `${tablet.join('x')}: the screen's shape`);
  } finally {
    await game.context.close();
  }
});

for (const landscape of [false, true]) {
  const turn = landscape ? 'landscape' : 'portrait';
  test(`screenshots in ${turn}: the towers panel, a stage in play, the hub`, { timeout: 120_000 }, async () => {
    const game = await openGame(site.browser, site.server.url + '?seed=1', { landscape });
    try {
      await waitForElement(game.page, `${PANEL}/Start`, 30);
      await sleep(500);
      await game.page.screenshot({ path: join(SHOTS, `web-towers-${turn}.png`), scale: 'css' });
      await game.touch.tap(await waitForElement(game.page, `${PANEL}/Available/ChooseCrossbow`));
      await game.touch.tap(await waitForElement(game.page, `${PANEL}/Start`));
      const stick = await waitForElement(game.page, 'Controls/JoystickArea');
      // In play, with the HUD's pause and speed buttons (the stage's first panel gone).
      await waitForElement(game.page, 'PauseMenu/PauseControls/SpeedButton', 30);
      await waitForElement(game.page, 'PauseMenu/PauseControls/PauseButton', 5);
      await game.touch.down(0, stick);
      await game.touch.move(0, { x: stick.x + 20, y: stick.y - 50 });
      await sleep(2500);
      await game.page.screenshot({ path: join(SHOTS, `web-stage-${turn}.png`), scale: 'css' });
      await game.touch.up(0);

      // A player who has finished the first level comes back to the hub.
      await game.page.goto(site.server.url + 'page.css');
      await clearStorage(game.page);
      await seedStore(game.page, storeFile({ CurrentLevel: 1 }));
      await game.page.goto(site.server.url + '?seed=1&scene=LevelHub');
      await waitFor(async () => (await probe(game.page, 'scene')).scene === 'LevelHub', 30, 'the hub');
      await sleep(2500);
      assert.equal((await probe(game.page, 'scene')).scene, 'LevelHub');
      await game.page.screenshot({ path: join(SHOTS, `web-hub-${turn}.png`), scale: 'css' });
    } finally {
      await game.context.close();
    }
  });
}
