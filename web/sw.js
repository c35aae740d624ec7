// Keeps the game's files for offline play (the build writes this file from web/sw.js:
// the version follows the files' contents, so a new build replaces the old copy).
// Files are served from the copy first: a game opened offline starts as it does online.
"use strict";

const CACHE = "touchline-@VERSION@";
const FILES = ["./", @FILES@];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.startsWith("touchline-") && name !== CACHE; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, {ignoreSearch: true}).then(function (hit) { return hit || fetch(event.request); });
  }));
});
