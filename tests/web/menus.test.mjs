// The sound, the pause menu, the speed control and the back button of a phone's browser,
// played by touch as a phone. Needs ./scripts/web.sh to have built build/web.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { servedSite } from './site.mjs';
import { level, listen, openGame, phoneAutoplayRule, probe, setHidden, sleep, waitFor, waitForElement } from './game.mjs';

const SITE = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'web', 'site');
const PANEL = 'TowersPanel/Frame';
const CONTROLS = 'PauseMenu/PauseControls';
const RESUME = 'PauseMenu/Menu/Card/ResumeButton';
// The loudest sample of a silent output; the game's music and taps are far above it.
const SILENT = 1e-4;
// Long enough for the sound already queued when the game went quiet to play out.
const QUEUED_MS = 700;

const site = servedSite(SITE);

const shown = async (page, path) => (await probe(page, 'rect ' + path)).active === true;
const frozen = async (page) => (await probe(page, 'time')).frozen;

async function startStage(game) {
  await game.touch.tap(await waitForElement(game.page, `${PANEL}/Available/ChooseCrossbow`, 30));
  await game.touch.tap(await waitForElement(game.page, `${PANEL}/Available/ChooseAxe`));
  await game.touch.tap(await waitForElement(game.page, `${PANEL}/Start`));
  await waitForElement(game.page, `${CONTROLS}/PauseButton`, 20);
}

test('the sound starts with the first tap, under a phone browser\'s autoplay rule, and the mix is heard', { timeout: 90_000 }, async () => {
  const game = await openGame(site.browser, site.server.url + '?seed=1', { beforeLoad: phoneAutoplayRule });
  try {
    const choose = await waitForElement(game.page, `${PANEL}/Available/ChooseCrossbow`, 30);
    await listen(game.page);
    assert.equal(await game.page.evaluate(() => tidewell.sound()), 'suspended', 'no sound before the player touched the page');
    assert.ok((await level(game.page, 500)) < SILENT, 'silent before the first tap');
    await game.touch.tap(choose);
    await waitFor(() => game.page.evaluate(() => tidewell.sound() === 'running'), 5, 'the sound running after the tap');
    const heard = await level(game.page, 1000);
    assert.ok(heard > 0.01, `the music and the tap heard: peak ${heard}`);
    assert.deepEqual(game.lines.filter((l) => l.startsWith('pageerror') || l.startsWith('sound: none')), []);
  } finally {
    await game.context.close();
  }
});

test('the HUD\'s pause button opens the menu, which stops the game and its sound, Resume goes on; the speed button goes 1x, 2x, 3x, 1x; all by touch', { timeout: 120_000 }, async () => {
  const game = await openGame(site.browser, site.server.url + '?seed=1');
  try {
    await startStage(game);
    await listen(game.page);
    const speed = await waitForElement(game.page, `${CONTROLS}/SpeedButton`, 30);
    for (const expected of [2, 3, 1]) {
      await game.touch.tap(speed);
      assert.equal((await probe(game.page, 'time')).speed, expected, 'the speed after a tap');
    }
    assert.ok((await level(game.page, 1000)) > 0.01, 'the stage is heard');

    await game.touch.tap(await waitForElement(game.page, `${CONTROLS}/PauseButton`));
    await waitForElement(game.page, RESUME, 5);
    assert.equal(await frozen(game.page), true, 'paused');
    const before = await probe(game.page, 'player');
    await sleep(QUEUED_MS);
    assert.ok((await level(game.page, 800)) < SILENT, 'silent while paused');
    assert.deepEqual(await probe(game.page, 'player'), before, 'nothing moves while paused');

    await game.touch.tap(await waitForElement(game.page, RESUME));
    await waitFor(async () => !(await frozen(game.page)), 5, 'the game going on');
    assert.equal(await shown(game.page, RESUME), false, 'the menu closed');
    assert.ok((await level(game.page, 1000)) > 0.01, 'heard again');
  } finally {
    await game.context.close();
  }
});

test('the browser\'s back opens the pause menu and closes it without leaving the page, on one history entry of its own; leaving asks first; a hidden page opens the menu and is silent', { timeout: 120_000 }, async () => {
  const game = await openGame(site.browser, site.server.url + '?seed=1');
  const address = () => game.page.url();
  try {
    const entries = () => game.page.evaluate(() => history.length);
    await waitForElement(game.page, `${PANEL}/Start`, 30);
    const untouched = await entries();
    await startStage(game);
    assert.equal(await entries(), untouched + 1, 'one history entry of the page\'s own, however many taps');
    const url = address();
    await game.page.goBack({ waitUntil: 'commit' });
    await waitForElement(game.page, RESUME, 5);
    assert.equal(await frozen(game.page), true, 'back paused the game');
    await game.page.goBack({ waitUntil: 'commit' });
    await waitFor(async () => !(await frozen(game.page)), 5, 'a second back going on with the game');
    assert.equal(await shown(game.page, RESUME), false, 'the second back closed the menu');
    assert.equal(address(), url, 'still on the game\'s page');
    assert.equal(await entries(), untouched + 1, 'no more entries after the backs');
    assert.ok((await probe(game.page, 'scene')).scene, 'the game still runs');

    await listen(game.page);
    await setHidden(game.page, true);
    await sleep(QUEUED_MS);
    assert.ok((await level(game.page, 800)) < SILENT, 'silent while hidden');
    await setHidden(game.page, false);
    await waitForElement(game.page, RESUME, 5);
    assert.equal(await frozen(game.page), true, 'shown again with the game paused');
    await game.touch.tap(await waitForElement(game.page, RESUME));
    await waitFor(async () => !(await frozen(game.page)), 5, 'the game going on');
    assert.deepEqual(game.lines.filter((l) => l.startsWith('pageerror')), []);

    // A back that gets past the page's entry (a phone's browser may skip it) leaves for
    // another page: the browser asks first.
    assert.equal(game.leaveAsked, 0);
    await game.page.goto(site.server.url + 'page.css');
    assert.equal(game.leaveAsked, 1, 'leaving the played page asked first');
  } finally {
    await game.context.close();
  }
});
