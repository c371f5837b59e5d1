// The notch and the rounded corners: the page gets a phone's safe-area insets (DevTools'
// override, which the page reads as CSS env(safe-area-inset-*)), and the canvas, and the
// HUD drawn in it, keep inside them, in portrait and in landscape, and follow the notch
// when it moves to the other side (the phone turned half round: no resize, only new insets).
// Needs ./scripts/web.sh to have built build/web.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { servedSite } from './site.mjs';
import { boxOf, openGame, waitFor, waitForElement } from './game.mjs';

const SITE = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'web', 'site');
const PANEL = 'TowersPanel/Frame';
// What the HUD shows in play, from corner to corner: the money at the top left (it shows
// where the notch went), the toggles and buttons down the right, the towers at the bottom.
const HUD = ['Hud/Money', 'Hud/Gems', 'Hud/LevelCaption', 'Hud/VibrationToggle', 'Hud/SoundToggle', 'Hud/InventoryPanel',
  'PauseMenu/PauseControls/PauseButton', 'PauseMenu/PauseControls/SpeedButton', 'Controls/JoystickArea'];

const site = servedSite(SITE);

// A phone's insets in CSS pixels: the camera's cut-out and the home bar, then the phone
// turned so that the cut-out is on the other side.
const CASES = [
  { turn: 'portrait', landscape: false, insets: { top: 48, right: 0, bottom: 34, left: 0 }, turned: { top: 34, right: 0, bottom: 48, left: 0 } },
  { turn: 'landscape', landscape: true, insets: { top: 0, right: 0, bottom: 21, left: 48 }, turned: { top: 0, right: 48, bottom: 21, left: 0 } },
];

const inside = (box, area) => box.left >= area.left - 0.5 && box.right <= area.right + 0.5 && box.top >= area.top - 0.5 && box.bottom <= area.bottom + 0.5;

// The part of the viewport inside the insets, and where the canvas is.
async function areas(page, insets) {
  const { width, height } = page.viewportSize();
  const safe = { left: insets.left, top: insets.top, right: width - insets.right, bottom: height - insets.bottom };
  const canvas = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
  });
  return { safe, canvas };
}

const near = (a, b) => ['left', 'top', 'right', 'bottom'].every((k) => Math.abs(a[k] - b[k]) <= 1);

async function hudInside(page, insets) {
  return waitFor(async () => {
    const { safe, canvas } = await areas(page, insets);
    if (!near(canvas, safe)) return false;
    const boxes = await Promise.all(HUD.map((path) => boxOf(page, path)));
    return boxes.every((b) => b && inside(b, safe)) && boxes;
  }, 10, `the canvas filling the safe area ${JSON.stringify(insets)} and the HUD inside it`);
}

for (const c of CASES) {
  test(`${c.turn}: the canvas and the HUD keep inside the safe area, and follow the notch to the other side`, { timeout: 90_000 }, async () => {
    let cdp;
    const game = await openGame(site.browser, site.server.url + '?seed=1', {
      landscape: c.landscape,
      beforeLoad: async (page) => {
        cdp = await page.context().newCDPSession(page);
        await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: c.insets });
      },
    });
    try {
      await game.touch.tap(await waitForElement(game.page, `${PANEL}/Available/ChooseCrossbow`, 30));
      await game.touch.tap(await waitForElement(game.page, `${PANEL}/Start`));
      await waitForElement(game.page, 'PauseMenu/PauseControls/PauseButton', 20);
      const before = await hudInside(game.page, c.insets);
      const drawable = await game.page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]);
      assert.deepEqual(drawable.slice(0, 2), [drawable[2] * 2, drawable[3] * 2], 'the game draws the safe area at the capped ratio');

      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: c.turned });
      const after = await hudInside(game.page, c.turned);
      const shift = { x: c.turned.left - c.insets.left, y: c.turned.top - c.insets.top };
      assert.ok(Math.abs(after[0].left - before[0].left - shift.x) <= 1 && Math.abs(after[0].top - before[0].top - shift.y) <= 1,
        `the money moved with the notch: ${JSON.stringify(before[0])} to ${JSON.stringify(after[0])}`);
    } finally {
      await game.context.close();
    }
  });
}
