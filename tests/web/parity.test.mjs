// The browser plays the same game as the desktop: one seed, autoplayed through stage 1-1,
// gives the same game events, frame for frame, in the page as in the native client (so
// the wasm build's physics, numbers and their printing agree with the desktop's).
// Needs the desktop build (build/release/app/tidewell, or TIDEWELL_NATIVE).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { openGame, waitFor } from './game.mjs';
import { servedSite } from './site.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SITE = join(ROOT, 'build', 'web', 'site');
const NATIVE = process.env.TIDEWELL_NATIVE ?? join(ROOT, 'build', 'release', 'app', 'tidewell');

const site = servedSite(SITE);

// The events up to and with the first stage's end.
const firstStage = (lines) => {
  const end = lines.findIndex((l) => /"event":"stage_(complete|failed)"/.test(l));
  return end < 0 ? null : lines.slice(0, end + 1);
};

test('stage 1-1 autoplayed gives the same events in the browser as on the desktop', { skip: !existsSync(NATIVE) && 'no desktop build', timeout: 180_000 }, async () => {
  const dir = mkdtempSync(join(tmpdir(), 'tidewell-parity-'));
  let native;
  try {
    execFileSync(NATIVE, ['--headless', '--autoplay', '--seed', '1', '--seconds', '70', '--data-dir', dir, '--events', join(dir, 'events.jsonl')]);
    native = firstStage(readFileSync(join(dir, 'events.jsonl'), 'utf8').split('\n').filter(Boolean));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  assert.ok(native, 'the desktop finished stage 1-1');

  const game = await openGame(site.browser, site.server.url + '?autoplay&seed=1&events&ticks=16');
  try {
    const web = await waitFor(() => firstStage(game.lines.filter((l) => l.startsWith('{"frame"'))), 120, 'stage 1-1 ends');
    assert.ok(native.length > 20, `${native.length} events`);
    assert.deepEqual(web, native);
  } finally {
    await game.context.close();
  }
});
