// The service worker of the browser build: it keeps every file of one build in a cache named
// after that build, so a page added to the home screen starts with no network. scripts/web-static
// writes the build's name and file list in place of the two markers below. A new build has a new
// name: it fills its own cache on install and deletes the older ones once it is active.
const CACHE = "rollgame-__ROLLGAME_VERSION__";
const FILES = __ROLLGAME_FILES__;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((name) => name.startsWith("rollgame-") && name !== CACHE)
            .map((name) => caches.delete(name)),
        ),
      )
      .then(() => self.clients.claim()),
  );
});

// Files of this build come from the cache; the page's query (?autoplay=...) does not make it a
// different file. Anything else goes to the network as usual.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches
      .open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)),
  );
});
