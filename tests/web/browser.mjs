// Debian's chromium (the one on PATH, or TIDEWELL_CHROMIUM) driven by playwright-core, with
// a phone's screen, touch and pixel ratio, rendering WebGL 2 in software.
import { execFileSync } from 'node:child_process';
import { chromium, devices } from 'playwright-core';

export const PHONE = devices['Pixel 7'];

function chromiumPath() {
  if (process.env.TIDEWELL_CHROMIUM) return process.env.TIDEWELL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (apt-get install chromium, or set TIDEWELL_CHROMIUM)');
}

const OPTIONS = {
  headless: true,
  args: [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  ],
};

export async function launch() {
  return chromium.launch({ ...OPTIONS, executablePath: chromiumPath() });
}

// A phone browser keeping its profile in `dir`, as a real one keeps it between runs.
export async function launchPhoneProfile(dir) {
  return chromium.launchPersistentContext(dir, { ...OPTIONS, ...PHONE, executablePath: chromiumPath() });
}

// A phone context; `landscape` turns the phone's screen, `pixelRatio` replaces its own.
export async function phoneContext(browser, { landscape = false, pixelRatio } = {}) {
  const { viewport } = PHONE;
  return browser.newContext({
    ...PHONE,
    viewport: landscape ? { width: viewport.height, height: viewport.width } : viewport,
    deviceScaleFactor: pixelRatio ?? PHONE.deviceScaleFactor,
  });
}
