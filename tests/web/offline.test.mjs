// The page a phone installs: its manifest and icons, and a second visit that starts with
// the server gone (the service worker's cache). localhost is a secure context, as the
// HTTPS address of ./scripts/web.sh serve is for a phone.
import assert from 'node:assert/strict';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { launch } from './browser.mjs';
import { openGame, waitFor, waitForElement } from './game.mjs';
import { startServer } from './server.mjs';

const SITE = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'build', 'web', 'site');

let browser;
before(async () => (browser = await launch()));
after(async () => browser?.close());

test('installable: a manifest with the icons, and a second visit starts offline', { timeout: 120_000 }, async () => {
  const server = await startServer(SITE);
  const port = new URL(server.url).port;
  const url = `http://localhost:${port}/`;
  const game = await openGame(browser, url + '?seed=1');
  try {
    await waitForElement(game.page, 'TowersPanel/Frame/Start', 30);
    const manifest = await game.page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const m = await (await fetch(link.href)).json();
      const sizes = [];
      for (const icon of m.icons) {
        const image = new Image();
        image.src = new URL(icon.src, link.href).href;
        await image.decode();
        sizes.push(`${icon.sizes}=${image.naturalWidth}x${image.naturalHeight}`);
      }
      return { display: m.display, start: m.start_url, sizes };
    });
    assert.deepEqual(manifest, { display: 'fullscreen', start: './', sizes: ['192x192=192x192', '512x512=512x512'] });

    await waitFor(
      () => game.page.evaluate(async () => (await navigator.serviceWorker.ready) && (await (await caches.open('tidewell')).keys()).length >= 10),
      30,
      'every file of the game in the cache',
    );
    await server.close();
    await game.page.reload();
    await waitForElement(game.page, 'TowersPanel/Frame/Start', 30);
  } finally {
    await game.context.close();
    await server.close().catch(() => {});
  }
});
