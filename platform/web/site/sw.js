// Offline copy of one build: every file of the site, cached under the build's
// version. A new build has a new version: its files are fetched once (asking
// the server, so no stale copy from the HTTP cache mixes two builds), and the
// old copy is dropped when the new one takes over. A new build waits until
// the page asks for it (the player tapped the update notice) or until every
// page of the old one has closed, so a running game never mixes two builds.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'pawchain-' + VERSION;

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('message', (e) => {
  if (e.data === 'pawchain-update') self.skipWaiting();
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('pawchain-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// Files of this build come from the cache (options in the address do not
// matter); anything else goes to the network.
self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const url = new URL(e.request.url);
  if (url.origin !== location.origin) return;
  e.respondWith(caches.open(CACHE).then((c) =>
    c.match(e.request, { ignoreSearch: true }).then((hit) => hit || fetch(e.request))));
});
