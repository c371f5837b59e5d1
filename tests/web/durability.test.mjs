// Progress written through to the browser's storage: a browser killed (SIGKILL, no
// shutdown) one second after a stage paid its reward keeps that reward.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launchPhoneProfile } from './browser.mjs';
import { probe, sleep, waitFor, waitForElement } from './game.mjs';
import { startServer } from './server.mjs';

const SITE = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'web', 'site');
// What the page promises: a write is in IndexedDB within this long.
const WINDOW_MS = 1000;

let server;
before(async () => (server = await startServer(SITE)));
after(async () => server?.close());

// The browser processes this test started: children of this process (but ps itself).
function browserPids() {
  const out = execFileSync('ps', ['-o', 'pid=,comm=', '--ppid', String(process.pid)], { encoding: 'utf8' });
  return out
    .split('\n')
    .map((l) => l.trim().split(/\s+/))
    .filter(([pid, name]) => pid && name !== 'ps')
    .map(([pid]) => parseInt(pid, 10));
}

async function openPage(profile, query) {
  const context = await launchPhoneProfile(profile);
  const page = context.pages()[0] ?? (await context.newPage());
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(server.url + query);
  return { context, page, lines };
}

test(`a browser killed ${WINDOW_MS} ms after a won stage keeps its reward`, { timeout: 180_000 }, async () => {
  const profile = mkdtempSync(join(tmpdir(), 'tidewell-profile-'));
  try {
    const before = new Set(browserPids());
    const first = await openPage(profile, '?autoplay&seed=1&ticks=16');
    const started = browserPids().filter((pid) => !before.has(pid));
    assert.equal(started.length, 1, 'one browser process started');
    await waitFor(() => first.lines.some((l) => l.startsWith('stage 1-1: won')), 120, 'stage 1-1 won');
    const paid = (await probe(first.page, 'store Money')).value;
    await sleep(WINDOW_MS);
    process.kill(started[0], 'SIGKILL');
    await waitFor(() => !browserPids().includes(started[0]), 10, 'the browser gone');
    await first.context.close().catch(() => {});

    const second = await openPage(profile, '?seed=1');
    try {
      await waitForElement(second.page, 'TowersPanel/Frame/Start', 30);
      const kept = (await probe(second.page, 'store Money')).value;
      assert.ok(kept >= paid, `money after the kill ${kept}, paid before it ${paid}`);
    } finally {
      await second.context.close();
    }
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});
