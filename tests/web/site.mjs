// The game of one test file: the built site served on localhost and one browser, made before
// the file's first test and closed after its last.
import { after, before } from 'node:test';
import { launch } from './browser.mjs';
import { startServer } from './server.mjs';

export function servedSite(site) {
  const shared = {};
  before(async () => {
    shared.server = await startServer(site);
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}
