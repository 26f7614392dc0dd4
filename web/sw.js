// The service worker: keeps the app and the bundled examples in a cache so the
// page starts and works without a network. scripts/web-build fills in the version
// (a digest of the files) and the file list. A new version is installed beside the
// old one while the page runs, takes over at once and drops the old cache, so the
// next start is the new version.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'tronivex-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('tronivex-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The app's own files from the cache; anything else (and a file the cache lacks)
// from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true })
        .then((hit) => hit || (request.mode === 'navigate' ? cache.match('./') : undefined)))
      .then((hit) => hit || fetch(request)));
});
