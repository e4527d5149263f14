// Keeps the game's files for the next start, so that it starts without the network. The
// cache is named after the build: a new build installs beside the old one, takes over on the
// page's next start, and the old cache goes.
'use strict';
var build = '@CITYPATROL_BUILD_ID@';
var cacheName = 'citypatrol-' + build;
var files = ['./', 'index.html', 'citypatrol.js', 'citypatrol.wasm', 'citypatrol.data', 'manifest.webmanifest',
             'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    // each file fresh from the server, never from the browser's HTTP cache of an older build
    return cache.addAll(files.map(function (file) { return new Request(file, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.startsWith('citypatrol-') && name !== cacheName; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The game's own files from the cache (the page whatever its ?options); anything else from
// the network as usual.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  var lookup = request.mode === 'navigate' ? caches.match('index.html', { cacheName: cacheName })
                                           : caches.match(request, { cacheName: cacheName, ignoreSearch: true });
  event.respondWith(lookup.then(function (cached) { return cached || fetch(request); }));
});
