// The browser build's figures, measured side by side in one run: the download compressed
// as served (gzip -9), boot to the first frame in headless chromium as a phone, the frame
// time of the same autoplayed frames in the browser and in the native client under Xvfb
// at the same drawable size, and the wasm heap at its peak. Prints a Markdown table.
//   node figures.mjs [path/to/native/tidewell]      ROUNDS=N (default 2) runs of each size
//
// What is compared: both sides play the first FRAMES frames of seed 1 (autoplayed, fixed
// steps: the same game, frame for frame, so the same pictures). The browser's figure is
// the time from one frame's start to the next, which holds the whole of its work: the
// game's tick and draw calls, SwiftShader drawing them in the GPU process and the page's
// compositing; it would be the 16.7 ms of the browser's animation frame if all that took
// less. The page runs at a pixel ratio equal to the drawn one, so the compositor copies
// the canvas one to one instead of scaling it up. The native figure is its `--stats`
// frame: tick, draw and the swap, in which llvmpipe does its drawing; the frame pacer's
// sleep is outside it and the swap does not wait for a vertical blank (vblank_mode=0).
// Both draw on the CPU with as many threads as it has cores, on a machine shared with
// other work: the rounds of the two sides alternate, so a busy spell falls on both.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launch, PHONE } from './browser.mjs';
import { openGame, probe, waitFor } from './game.mjs';
import { startServer } from './server.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const SITE = join(ROOT, 'build', 'web', 'site');
const NATIVE = process.argv[2] ?? join(ROOT, 'build', 'release', 'app', 'tidewell');
// Eight seconds of game time: the stage starts at frame 94 and its first mobs come in it.
const FRAMES = 480;
const ROUNDS = Number(process.env.ROUNDS ?? 2);
// The pixel ratios compared: the game's cap on a phone (WebCanvas::MAX_PIXEL_RATIO), a lower
// one, and CSS pixels.
const RATIOS = [2, 1.5, 1];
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

const median = (text) => Number(/median ([\d.]+) ms/.exec(text)?.[1]);

// The first FRAMES frames autoplayed in a phone's page at `pixelRatio`.
async function browserRun(browser, server, pixelRatio) {
  const game = await openGame(browser, server.url + `?autoplay&seed=1&frames=${FRAMES}`, { pixelRatio });
  try {
    await waitFor(() => game.page.evaluate(() => window.tidewell?.exitStatus !== null), FRAMES, 'the last frame');
    const frames = await probe(game.page, 'frames');
    const size = await game.page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    const firstFrameMs = await game.page.evaluate(() => tidewell.firstFrameMs);
    const heap = { top: frames.heapTop, memory: await game.page.evaluate(() => Module.HEAP8.length) };
    return { firstFrameMs, frames, size, heap };
  } finally {
    await game.context.close();
  }
}

// The same frames in the native client's window under Xvfb, drawn at `width` x `height`.
function nativeRun([width, height]) {
  const data = mkdtempSync(join(tmpdir(), 'tidewell-figures-'));
  try {
    const out = execFileSync(
      'xvfb-run',
      ['-a', '-s', `-screen 0 ${width + 100}x${height + 100}x24`, NATIVE, '--autoplay', '--seed', '1',
       '--frames', String(FRAMES), '--stats', '--size', `${width}x${height}`, '--data-dir', data],
      { encoding: 'utf8', env: { ...process.env, vblank_mode: '0' }, stdio: ['ignore', 'pipe', 'ignore'] },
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
  const phone = await browserRun(browser, server, PHONE.deviceScaleFactor);
  console.log(`| boot to the first frame (headless chromium, localhost) | ${phone.firstFrameMs} ms |`);
  console.log(`| frame to frame, browser, ${phone.size.join('x')} (the phone's pixel ratio ${PHONE.deviceScaleFactor}, drawn at 2) | ${phone.frames.interval} |`);
  let heap = phone.heap;
  for (const pixelRatio of RATIOS) {
    for (let round = 1; round <= ROUNDS; ++round) {
      const web = await browserRun(browser, server, pixelRatio);
      const native = nativeRun(web.size);
      const size = web.size.join('x');
      heap = { top: Math.max(heap.top, web.heap.top), memory: Math.max(heap.memory, web.heap.memory) };
      const times = (median(web.frames.interval) / median(native)).toFixed(1);
      console.log(`| ${size} (pixel ratio ${pixelRatio}), round ${round}: browser frame to frame; its frame function alone; native frame; browser / native | ${web.frames.interval}; ${web.frames.work}; ${native}; ${times}x |`);
    }
  }
  console.log(`| wasm heap at its peak (top of the heap; the wasm memory reserved) | ${(heap.top / MB).toFixed(1)} MB; ${(heap.memory / MB).toFixed(0)} MB |`);
} finally {
  await browser.close();
  await server.close();
}
