// The browser build's figures, measured side by side in one run: the download compressed
// as served (gzip -9), boot to the first frame in headless chromium, the frame time of an
// autoplayed stage in the browser and in the native client under Xvfb at the same drawable
// size, and the wasm heap at its peak. Prints a Markdown table.
//   node figures.mjs [path/to/native/tidewell]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, PHONE } from './browser.mjs';
import { openGame, probe, sleep, waitFor, waitForElement } from './game.mjs';
import { startServer } from './server.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SITE = join(ROOT, 'build', 'web', 'site');
const NATIVE = process.argv[2] ?? join(ROOT, 'build', 'release', 'app', 'tidewell');
const PLAY_SECONDS = 20;
const MB = 1024 * 1024;

function downloadSize() {
  let raw = 0;
  let packed = 0;
  for (const name of readdirSync(SITE)) {
    const bytes = readFileSync(join(SITE, name));
    raw += bytes.length;
    packed += gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, packed };
}

// `pixelRatio`: the phone's own (capped at 2 by the game), or 1.
async function browserRun(browser, server, pixelRatio) {
  const game = await openGame(browser, server.url + '?autoplay&seed=1', { pixelRatio });
  try {
    await waitFor(() => game.page.evaluate(() => window.tidewell?.firstFrameMs), 30, 'the first frame');
    const firstFrameMs = await game.page.evaluate(() => tidewell.firstFrameMs);
    await waitForElement(game.page, 'Controls/JoystickArea', 30);
    await sleep(PLAY_SECONDS * 1000);
    const frames = await probe(game.page, 'frames');
    const size = await game.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const heap = { top: frames.heapTop, memory: await game.page.evaluate(() => Module.HEAP8.length) };
    return { firstFrameMs, frames, size, heap };
  } finally {
    await game.context.close();
  }
}

function nativeRun([width, height]) {
  const data = mkdtempSync(join(tmpdir(), 'tidewell-figures-'));
  try {
    const out = execFileSync(
      'xvfb-run',
      ['-a', '-s', `-screen 0 ${width + 100}x${height + 100}x24`, NATIVE, '--autoplay', '--seed', '1',
       '--seconds', String(PLAY_SECONDS), '--stats', '--size', `${width}x${height}`, '--data-dir', data],
      { encoding: 'utf8', env: { ...process.env, vblank_mode: '0' } },
    );
    return /stats: frame (.*)/.exec(out)?.[1] ?? 'not measured';
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

const server = await startServer(SITE);
const browser = await launch();
try {
  const download = downloadSize();
  console.log('| figure | measured |');
  console.log('| --- | --- |');
  console.log(`| download (wasm, data, script, page), gzip -9 | ${(download.packed / MB).toFixed(2)} MB (${(download.raw / MB).toFixed(2)} MB uncompressed) |`);
  let heap = { top: 0, memory: 0 };
  for (const pixelRatio of [PHONE.deviceScaleFactor, 1]) {
    const web = await browserRun(browser, server, pixelRatio);
    const native = nativeRun(web.size);
    const size = web.size.join('x');
    heap = { top: Math.max(heap.top, web.heap.top), memory: Math.max(heap.memory, web.heap.memory) };
    if (pixelRatio !== 1) console.log(`| boot to the first frame (headless chromium, localhost) | ${web.firstFrameMs} ms |`);
    console.log(`| frame to frame, browser, ${size} (pixel ratio ${pixelRatio}, drawn at ${Math.min(pixelRatio, 2)}) | ${web.frames.interval} |`);
    console.log(`| the frame function alone, browser, ${size} (tick and draw calls) | ${web.frames.work} |`);
    console.log(`| frame, native under Xvfb, ${size} | ${native} |`);
  }
  console.log(`| wasm heap at its peak (top of the heap; the wasm memory reserved) | ${(heap.top / MB).toFixed(1)} MB; ${(heap.memory / MB).toFixed(0)} MB |`);
} finally {
  await browser.close();
  await server.close();
}
