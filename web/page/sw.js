'use strict';
// The offline start: every file of the game is kept in the cache on the first visit. Pages
// and files come from the network while it answers (so a new build is picked up at once,
// and the cache refreshed), and from the cache when it does not.
const CACHE = 'tidewell';
const FILES = [
  './', 'index.html', 'page.js', 'page.css', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
  'tidewell.js', 'tidewell.wasm', 'tidewell.data',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true })),
  );
});
